// The kcp-go baseline of the KCP benchmark: a client with the game client's
// link settings that talks to an echo peer and prints one number.
//
//	kcpgo_client ADDR flood N   sends N empty frames at once and waits for
//	                            their echoes; prints frames per second
//	kcpgo_client ADDR rtt N     N ping-pongs of one empty frame; prints the
//	                            median round trip in microseconds
package main

import (
	"fmt"
	"io"
	"os"
	"sort"
	"strconv"
	"time"

	kcp "github.com/xtaci/kcp-go"
)

// An empty frame: length 4, id 12.
var frame = []byte{4, 0, 0, 0, 12, 0, 0, 0}

func main() {
	if len(os.Args) != 4 {
		fmt.Fprintln(os.Stderr, "usage: kcpgo_client ADDR flood|rtt N")
		os.Exit(2)
	}
	n, err := strconv.Atoi(os.Args[3])
	if err != nil || n <= 0 {
		fmt.Fprintln(os.Stderr, "bad count:", os.Args[3])
		os.Exit(2)
	}
	session, err := kcp.DialWithOptions(os.Args[1], nil, 0, 0)
	if err != nil {
		fmt.Fprintln(os.Stderr, "dial:", err)
		os.Exit(1)
	}
	useClientSettings(session)

	echo := make([]byte, len(frame))
	switch os.Args[2] {
	case "flood":
		start := time.Now()
		go func() {
			for i := 0; i < n; i++ {
				session.Write(frame)
			}
		}()
		all := make([]byte, len(frame)*n)
		if _, err := io.ReadFull(session, all); err != nil {
			fmt.Fprintln(os.Stderr, "read:", err)
			os.Exit(1)
		}
		fmt.Printf("%.0f\n", float64(n)/time.Since(start).Seconds())
	case "rtt":
		rtts := make([]float64, 0, n)
		for i := 0; i < n; i++ {
			start := time.Now()
			session.Write(frame)
			if _, err := io.ReadFull(session, echo); err != nil {
				fmt.Fprintln(os.Stderr, "read:", err)
				os.Exit(1)
			}
			rtts = append(rtts, float64(time.Since(start).Microseconds()))
		}
		sort.Float64s(rtts)
		fmt.Printf("%.0f\n", rtts[len(rtts)/2])
	default:
		fmt.Fprintln(os.Stderr, "unknown mode:", os.Args[2])
		os.Exit(2)
	}
}
