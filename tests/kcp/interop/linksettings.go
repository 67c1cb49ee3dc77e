package main

import kcp "github.com/xtaci/kcp-go"

// useClientSettings gives a kcp-go session the game client's link
// settings: stream mode, no-delay off with a 30 ms interval, fast resend
// after 2, no congestion window, windows of 32, MTU 1400, every write
// flushed and every datagram acknowledged at once.
func useClientSettings(session *kcp.UDPSession) {
	session.SetStreamMode(true)
	session.SetNoDelay(0, 30, 2, 1)
	session.SetWindowSize(32, 32)
	session.SetMtu(1400)
	session.SetWriteDelay(false)
	session.SetACKNoDelay(true)
}
