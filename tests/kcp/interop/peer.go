// An echo peer for the KCP interoperability test, built on an independent
// KCP implementation. It listens on the address given as its argument
// (default 127.0.0.1:0), prints the bound address on one line, and echoes
// every byte of every conversation with the game client's link settings.
// It exits when its standard input closes, so it never outlives the test.
package main

import (
	"fmt"
	"io"
	"os"

	kcp "github.com/xtaci/kcp-go"
)

func main() {
	addr := "127.0.0.1:0"
	if len(os.Args) > 1 {
		addr = os.Args[1]
	}
	// No cipher, no forward error correction: plain KCP segments.
	listener, err := kcp.ListenWithOptions(addr, nil, 0, 0)
	if err != nil {
		fmt.Fprintln(os.Stderr, "listen:", err)
		os.Exit(1)
	}
	fmt.Println(listener.Addr().String())

	go func() {
		io.Copy(io.Discard, os.Stdin)
		os.Exit(0)
	}()

	for {
		session, err := listener.AcceptKCP()
		if err != nil {
			fmt.Fprintln(os.Stderr, "accept:", err)
			os.Exit(1)
		}
		useClientSettings(session)
		go func() {
			defer session.Close()
			io.Copy(session, session)
		}()
	}
}
