/*
 * Checks the splitter that cuts a received byte stream into frames, decrypts their payloads and
 * queues a record for each. Bytes are appended to a reassembly buffer, ReadBuffer queues the
 * complete frames and moves the unfinished tail to the front, and Drain turns the records into
 * plain messages and returns them to their pool. A table of short streams fixes the result of a
 * single pass. The later tests show that the cuts between reads do not change the messages, and
 * that records are reused.
 */
#include "vexora/net/ReadBuffer.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "vexora/codec/Des.h"
#include "vexora/codec/Hex.h"
#include "vexora/core/LogCapture.h"

namespace vexora {
namespace {

// A tag without a definition. It selects the queue and record types, and with them the record
// pool, that these tests use.
struct SplitterClient;
using Queue = ReceiveQueue<SplitterClient>;
using Record = ReceiveData<SplitterClient>;
using Bytes = std::vector<std::uint8_t>;

struct Message {
  std::int32_t id;
  // Absent means that the payload could not be decrypted; an empty vector means that the frame had
  // none.
  std::optional<Bytes> data;
  bool operator==(const Message&) const = default;
};

// Writes "absent" in words, because an empty payload encodes to an empty text and the two would
// look alike in a failure message.
void PrintTo(const Message& m, std::ostream* os) {
  *os << "{" << m.id << ", " << (m.data ? Hex::Encode(*m.data) : std::string("absent")) << "}";
}

Bytes Ascii(std::string_view text) { return {text.begin(), text.end()}; }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Bytes kKey = Ascii("12345678");
const Bytes kIv = Ascii("12345678");
// Given as fixed bytes, so the tests of cutting do not depend on Des::Encrypt agreeing with
// Des::Decrypt.
const Bytes kHelloCipher = Hex::Decode("b31a98651ab0abe4").value();  // "hello" under kKey, kIv

// A frame as the server writes it: length, id, payload as given.
Bytes Frame(std::int32_t id, const Bytes& payload) {
  // The length covers the four id bytes and the payload, not itself: 8 bytes of cipher give a
  // length of 12 and a frame of 16 bytes. On the wire the lowest byte comes first, as the cases
  // below show with {2, 0, 0, 0} for 2.
  const auto length = WireFormat::IntoBytesBigEnd(static_cast<std::int32_t>(4 + payload.size()));
  const auto msgId = WireFormat::IntoBytesBigEnd(id);
  return Cat({Bytes(length.begin(), length.end()), Bytes(msgId.begin(), msgId.end()), payload});
}

std::vector<Message> Drain(Queue& queue) {
  std::vector<Message> out;
  Record* record = nullptr;
  while (queue.TryDequeue(record)) {
    // The data is moved out before the record is returned, since a returned record can be handed
    // out again for another frame.
    out.push_back({record->MsgId, std::move(record->data)});
    Record::Return(record);
  }
  return out;
}

// Runs the splitter once over `stream` in a client-sized buffer.
struct Split {
  std::vector<Message> messages;
  Bytes front;  // the unconsumed bytes left at the front
  bool broken = false;
};
Split SplitOnce(const Bytes& stream, bool needCode = true) {
  ReassemblyBuffer buffer;
  EXPECT_TRUE(buffer.Append(stream));
  Queue queue;
  bool broken = false;
  // This overload is told how many bytes are filled and returns how many remain at the front. The
  // other one, used below, takes the buffer itself and keeps its fill up to date.
  const std::size_t fill = ReadBuffer(buffer.data(), stream.size(), kKey, kIv, needCode, queue, &broken);
  return {Drain(queue), Bytes(buffer.data().begin(), buffer.data().begin() + static_cast<std::ptrdiff_t>(fill)),
          broken};
}

// Feeds `stream` in pieces of the given sizes (the last piece takes the
// rest), running the splitter after each, as a client does after each read.
std::vector<Message> FeedInPieces(const Bytes& stream, const std::vector<std::size_t>& sizes, bool needCode,
                                  std::size_t* final_fill) {
  ReassemblyBuffer buffer;
  Queue queue;
  std::vector<Message> out;
  std::size_t at = 0;
  for (std::size_t k = 0; at < stream.size(); ++k) {
    // Once the sizes run out, the rest goes in as one piece, so an empty list means a single read
    // of the whole stream.
    const std::size_t n = k < sizes.size() ? std::min(sizes[k], stream.size() - at) : stream.size() - at;
    EXPECT_TRUE(buffer.Append(std::span(stream).subspan(at, n)));
    at += n;
    ReadBuffer(buffer, kKey, kIv, needCode, queue);
    // Emptying the queue after each pass keeps the messages in stream order across the pieces.
    for (Message& m : Drain(queue)) out.push_back(std::move(m));
  }
  *final_fill = buffer.fill();
  return out;
}

struct SplitCase {
  std::string name;
  Bytes stream;
  std::vector<Message> messages;
  Bytes front;
  // How many error lines the pass should log; a payload that cannot be decrypted gives one.
  std::size_t errors;
  bool broken = false;
};

// A length of 0 or below drops one byte and tries again while 8 bytes remain. Twelve 0xFF bytes
// therefore shrink to 7. Four zeros and a heartbeat lose one zero; the next four bytes are then 0,
// 0, 0, 4, which read as 67108864, so the splitter waits. Lengths 1 to 3 cannot hold the id and
// mark the stream as broken. A payload that fails to decrypt still gives a record, and the frame
// after it is read normally.
std::vector<SplitCase> SplitCases() {
  const Bytes hello = Frame(7, kHelloCipher);
  const Bytes heartbeat(WireFormat::heartBeatBytes.begin(), WireFormat::heartBeatBytes.end());
  const Bytes third = Frame(9, kHelloCipher);
  // Eleven bytes are the complete header of 8 and 3 of the 8 payload bytes.
  const Bytes partialWithHeader(third.begin(), third.begin() + 11);
  return {
      {"one complete frame", hello, {{7, Ascii("hello")}}, {}, 0},
      {"two frames and 3 bytes of a third", Cat({hello, Frame(8, kHelloCipher), Bytes(third.begin(), third.begin() + 3)}),
       {{7, Ascii("hello")}, {8, Ascii("hello")}}, Bytes(third.begin(), third.begin() + 3), 0},
      {"one frame and one byte", Cat({hello, Bytes{0x2A}}), {{7, Ascii("hello")}}, Bytes{0x2A}, 0},
      {"header complete, payload not", Cat({hello, partialWithHeader}), {{7, Ascii("hello")}}, partialWithHeader, 0},
      {"heartbeat answer is not decrypted", heartbeat, {{10, Bytes{}}}, {}, 0},
      {"length 4 with another id", Frame(0x01020304, {}), {{0x01020304, Bytes{}}}, {}, 0},
      {"four zero bytes then a heartbeat", Cat({Bytes(4, 0), heartbeat}), {},
       Cat({Bytes(3, 0), heartbeat}), 0},
      {"payload not a multiple of 8", Cat({Frame(7, Ascii("hello")), hello}),
       {{7, std::nullopt}, {7, Ascii("hello")}}, {}, 1},
      {"negative lengths advance one byte at a time", Bytes(12, 0xFF), {}, Bytes(7, 0xFF), 0},
      // No room for the id: the stream is broken there; what came before
      // is queued, the rest stays.
      {"length 1", Cat({Bytes{1, 0, 0, 0}, Bytes(4, 0)}), {}, Cat({Bytes{1, 0, 0, 0}, Bytes(4, 0)}), 0, true},
      {"length 2 after a frame", Cat({hello, Bytes{2, 0, 0, 0}, hello}), {{7, Ascii("hello")}},
       Cat({Bytes{2, 0, 0, 0}, hello}), 0, true},
      {"length 3 after a heartbeat", Cat({heartbeat, Bytes{3, 0, 0, 0}, Bytes(4, 0)}), {{10, Bytes{}}},
       Cat({Bytes{3, 0, 0, 0}, Bytes(4, 0)}), 0, true},
      {"longest length waits", Cat({Bytes{0xFF, 0xFF, 0xFF, 0x7F}, Bytes(8, 0)}), {},
       Cat({Bytes{0xFF, 0xFF, 0xFF, 0x7F}, Bytes(8, 0)}), 0},
      {"fewer than 8 bytes wait", Bytes(hello.begin(), hello.begin() + 7), {}, Bytes(hello.begin(), hello.begin() + 7), 0},
      {"nothing", {}, {}, {}, 0},
  };
}

TEST(ReadBuffer, CutsFramesAndLeavesTheTailAtTheFront) {
  for (const SplitCase& c : SplitCases()) {
    SCOPED_TRACE(c.name);
    // A new capture for each case, so the error count belongs to that case alone.
    LogCapture log;
    const Split split = SplitOnce(c.stream);
    EXPECT_EQ(split.messages, c.messages);
    EXPECT_EQ(Hex::Encode(split.front), Hex::Encode(c.front));
    EXPECT_EQ(log.Lines(LogLevel::Error).size(), c.errors);
    EXPECT_EQ(split.broken, c.broken);
  }
}

// "plain" has 5 bytes, which would fail to decrypt, so its unchanged arrival and the empty log
// show that decryption was skipped.
TEST(ReadBuffer, WithoutNeedCodePayloadsArePassedAsTheyAre) {
  LogCapture log;
  const Split split = SplitOnce(Cat({Frame(7, kHelloCipher), Frame(8, Ascii("plain"))}), false);
  EXPECT_EQ(split.messages, (std::vector<Message>{{7, kHelloCipher}, {8, Ascii("plain")}}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST(ReadBuffer, AFrameFedByteByByteArrivesOnceComplete) {
  const Bytes stream = Cat({Frame(7, kHelloCipher), Bytes(WireFormat::heartBeatBytes.begin(), WireFormat::heartBeatBytes.end()),
                            Frame(3, {})});
  ReassemblyBuffer buffer;
  Queue queue;
  std::vector<Message> got;
  for (std::size_t n = 0; n < stream.size(); ++n) {
    ASSERT_TRUE(buffer.Append(std::span(stream).subspan(n, 1)));
    ReadBuffer(buffer, kKey, kIv, true, queue);
    for (Message& m : Drain(queue)) got.push_back(std::move(m));
    // Records appear exactly when the last byte of their frame arrives.
    const std::size_t expected = n + 1 >= 32 ? 3 : n + 1 >= 24 ? 2 : n + 1 >= 16 ? 1 : 0;  // frames of 16, 8, 8 bytes
    // Equality after each byte catches a record that comes too early as well as one that comes too
    // late.
    ASSERT_EQ(got.size(), expected) << "after byte " << n;
  }
  EXPECT_EQ(buffer.fill(), 0u);
  EXPECT_EQ(got, (std::vector<Message>{{7, Ascii("hello")}, {10, Bytes{}}, {3, Bytes{}}}));
}

TEST(ReadBuffer, RandomSplitsGiveTheSameMessagesAsOneRead) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 rng(20240611);
  std::vector<Message> expected;
  Bytes stream;
  for (int n = 0; n < 400; ++n) {
    const auto id = static_cast<std::int32_t>(rng());
    // At least a third of the messages have no payload; the others have at most 699 bytes.
    Bytes plain(rng() % 3 == 0 ? 0 : rng() % 700);
    for (auto& b : plain) b = static_cast<std::uint8_t>(rng());
    // An empty payload is framed without encryption and must come back as empty data, not as
    // absent.
    if (plain.empty()) {
      expected.push_back({id, Bytes{}});
      stream = Cat({stream, Frame(id, {})});
    } else {
      expected.push_back({id, plain});
      stream = Cat({stream, Frame(id, Des::Encrypt(plain, kKey, kIv).value())});
    }
  }
  std::size_t fill = 0;
  // The single read is checked first, so a failure in the rounds below points to the cuts. The
  // whole stream has to fit into one buffer here, which limits how far the message count and sizes
  // can grow.
  ASSERT_EQ(FeedInPieces(stream, {}, true, &fill), expected);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::size_t> sizes;
    // Mostly small pieces that cut headers and payloads, some large ones
    // that carry many frames at once.
    for (std::size_t total = 0; total < stream.size();) {
      // About one piece in eight can reach 20000 bytes, the others stay at 40 or less. Adding 1
      // rules out empty pieces, which would not advance the total.
      const std::size_t n = rng() % 8 == 0 ? 1 + rng() % 20000 : 1 + rng() % 40;
      sizes.push_back(n);
      total += n;
    }
    ASSERT_EQ(FeedInPieces(stream, sizes, true, &fill), expected);
    EXPECT_EQ(fill, 0u);
  }
}

TEST(ReadBuffer, RecordsComeFromTheClientsPool) {
  // A local tag type gives this test a pool of its own, so records left by other tests cannot
  // change which one is handed out.
  struct PoolClient;
  ReceiveQueue<PoolClient> queue;
  Bytes stream = Frame(7, kHelloCipher);
  std::vector<ReceiveData<PoolClient>*> seen;
  for (int round = 0; round < 3; ++round) {
    ReassemblyBuffer buffer;
    ASSERT_TRUE(buffer.Append(stream));
    ReadBuffer(buffer, kKey, kIv, true, queue);
    ReceiveData<PoolClient>* record = nullptr;
    ASSERT_TRUE(queue.TryDequeue(record));
    EXPECT_EQ(record->data, Ascii("hello"));
    seen.push_back(record);
    // Returned before the next round asks for a record; otherwise the pool would have to supply a
    // different one. The pointers in seen are kept for comparing addresses, not for reading.
    ReceiveData<PoolClient>::Return(record);
  }
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], seen[0]);
}

}  // namespace
}  // namespace vexora
