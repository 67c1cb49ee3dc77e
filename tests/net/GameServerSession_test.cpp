/*
 * Drives one server session by handing it blocks of bytes and looking at what it does in return.
 * The fixture opens the session on a recording link, so input enters through OnBytes, while output
 * and closing are read from the link and counts from the server's stats. Frames with a command id
 * are checked through a table of cases, each with its own expectation. Silence, frames cut into
 * single bytes and frames too large for the buffer have tests of their own.
 */
#include "vexora/devserver/GameServerSession.h"

#include <gmock/gmock.h>

#include "TcpNetFixture.h"
#include "vexora/devserver/SessionLink.h"

namespace vexora::tcptest {
namespace {

using ::testing::ElementsAre;

// Records what the session sends, on the calling thread.
class RecordingLink final : public SessionLink {
 public:
  struct Piece {
    // One Send call. The delay is stored and not waited for, so pacing can be checked without
    // slowing the test.
    Bytes bytes;
    std::chrono::milliseconds delay;
    bool operator==(const Piece&) const = default;
  };
  void Send(Bytes bytes, std::chrono::milliseconds delay) override { pieces.push_back({std::move(bytes), delay}); }
  void Close() override { closed = true; }

  // Joins the pieces in sending order, for checks that should not depend on how the session
  // divides its output.
  Bytes All() const {
    Bytes out;
    for (const Piece& p : pieces) out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    return out;
  }

  std::vector<Piece> pieces;
  bool closed = false;
};

class GameServerSessionTest : public ::testing::Test {
 protected:
  GameServerSessionTest() : server_(Key8(), Iv8()), link_(std::make_shared<RecordingLink>()) {
    // Opened in the body because it needs both the server and the link to be constructed first.
    session_ = server_.OpenSession(link_, "test peer");
  }

  static GameServer::Key Key8() { return {'V', 'x', '0', 'r', 'T', 'c', 'p', '1'}; }
  static GameServer::Key Iv8() { return {'t', 'c', 'p', 'I', 'V', '-', '0', '7'}; }
  // Uses the server's own key and IV, so the session can read the payload and expected replies can
  // be built from plain text.
  Bytes Encrypt(const Bytes& plain) { return server_.Encrypt(plain); }

  LogCapture log_;
  GameServer server_;
  std::shared_ptr<RecordingLink> link_;
  std::shared_ptr<GameServerSession> session_;
};

const Bytes kHeartbeat(WireFormat::heartBeatBytes.begin(), WireFormat::heartBeatBytes.end());
const Bytes kClose(WireFormat::closeBytes.begin(), WireFormat::closeBytes.end());

TEST_F(GameServerSessionTest, HeartbeatsAreAnsweredUnlessSilent) {
  session_->OnBytes(kHeartbeat);
  EXPECT_EQ(link_->All(), kHeartbeat);

  server_.SetSilent(true);
  session_->OnBytes(kHeartbeat);
  // The server's switch is turned off before the session's is turned on, so each is shown to
  // suppress the answer by itself.
  server_.SetSilent(false);
  session_->SetSilent(true);
  session_->OnBytes(kHeartbeat);
  EXPECT_EQ(link_->All(), kHeartbeat);
  // Silence holds back the answer but not the count: one heartbeat was answered and two were not.
  EXPECT_EQ(server_.stats().heartbeats, 3);
}

TEST_F(GameServerSessionTest, FramesCutAtEveryByteAreEchoedWholeAndACloseFrameCloses) {
  const Bytes echo = RawFrame(77, Encrypt(BytesOf("echo me")));
  Bytes stream = echo;
  stream.insert(stream.end(), kClose.begin(), kClose.end());
  // One byte per call puts a cut at each position, inside the header, inside the payload and
  // between the two frames.
  for (std::uint8_t b : stream) session_->OnBytes(Bytes{b});

  EXPECT_EQ(link_->All(), echo);
  EXPECT_TRUE(link_->closed);
  const GameServerStats stats = server_.stats();
  EXPECT_EQ(stats.closeFrames, 1);
  // The close frame is counted in closeFrames alone and does not appear among the recorded frames.
  ASSERT_EQ(stats.frames.size(), 1u);
  EXPECT_EQ(stats.frames[0].id, 77);
  EXPECT_TRUE(log_.Entries().empty());
}

struct CommandCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char* name;
  std::int32_t command;
  Bytes args;  // plaintext; encrypted when sent
  // What the link must have seen, given the session's Encrypt.
  std::function<void(const RecordingLink&, const std::function<Bytes(const Bytes&)>& encrypt)> check;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// The fixture is built anew for each case, so a session that was closed or silenced cannot affect
// the next one.
class GameServerCommandTest : public GameServerSessionTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(GameServerCommandTest, CommandsRun) {
  const CommandCase& c = GetParam();
  // The command is the frame's id. Without arguments the frame carries no payload at all, rather
  // than an encrypted empty text.
  session_->OnBytes(RawFrame(c.command, c.args.empty() ? Bytes{} : Encrypt(c.args)));
  c.check(*link_, [this](const Bytes& plain) { return Encrypt(plain); });
}

// Puts the integers first and the text directly after them. For the push command, {2, 55} with
// "hi" asks for "hi" to be sent twice under the id 55.
Bytes Args(std::initializer_list<std::int32_t> ints, std::string_view text) {
  Bytes out;
  for (std::int32_t i : ints) AppendInt(out, i);
  out.insert(out.end(), text.begin(), text.end());
  return out;
}

INSTANTIATE_TEST_SUITE_P(
    All, GameServerCommandTest,
    ::testing::Values(
        CommandCase{"Push", GameServerSession::kPushCommand, Args({2, 55}, "hi"),
                    [](const RecordingLink& link, const auto& encrypt) {
                      const Bytes frame = RawFrame(55, encrypt(BytesOf("hi")));
                      Bytes twice = frame;
                      twice.insert(twice.end(), frame.begin(), frame.end());
                      EXPECT_EQ(link.All(), twice);
                      EXPECT_FALSE(link.closed);
                    }},
        CommandCase{"PushEmptyPayload", GameServerSession::kPushCommand, Args({1, 56}, ""),
                    [](const RecordingLink& link, const auto&) { EXPECT_EQ(link.All(), RawFrame(56, {})); }},
        CommandCase{"ByteByByte", GameServerSession::kByteByByteCommand, Args({57}, "slow"),
                    [](const RecordingLink& link, const auto& encrypt) {
                      const Bytes frame = RawFrame(57, encrypt(BytesOf("slow")));
                      // Must stop the check on a mismatch, since the loop indexes pieces by the
                      // frame's length.
                      ASSERT_EQ(link.pieces.size(), frame.size());
                      for (std::size_t i = 0; i < frame.size(); ++i) {
                        EXPECT_EQ(link.pieces[i].bytes, Bytes{frame[i]});
                        // The first byte goes out at once and each later one with a delay of 1 ms.
                        EXPECT_EQ(link.pieces[i].delay.count(), i == 0 ? 0 : 1);
                      }
                    }},
        CommandCase{"CloseMidFrame", GameServerSession::kCloseMidFrameCommand, BytesOf("bye"),
                    [](const RecordingLink& link, const auto& encrypt) {
                      const Bytes frame = RawFrame(GameServerSession::kCloseMidFrameCommand, encrypt(BytesOf("bye")));
                      // Eight bytes are the length and the id. The peer is promised a payload and
                      // the link closes before any of it is sent.
                      EXPECT_EQ(link.All(), Bytes(frame.begin(), frame.begin() + 8));
                      EXPECT_TRUE(link.closed);
                    }},
        CommandCase{"Garbage", GameServerSession::kGarbageCommand, {},
                    [](const RecordingLink& link, const auto&) {
                      // Args serves here just to lay out five integers; they are sent without a
                      // frame around them.
                      EXPECT_EQ(link.All(), Args({0, -1, 1, 2, 3}, ""));
                    }},
        CommandCase{"Silent", GameServerSession::kSilentCommand, {},
                    [](const RecordingLink& link, const auto&) { EXPECT_TRUE(link.pieces.empty()); }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(GameServerSessionTest, ASilenceCommandStopsHeartbeatAnswers) {
  // The command changes the session's state for what follows: it gets no reply itself, and neither
  // does the heartbeat after it.
  session_->OnBytes(RawFrame(GameServerSession::kSilentCommand, {}));
  session_->OnBytes(kHeartbeat);
  EXPECT_TRUE(link_->pieces.empty());
}

TEST_F(GameServerSessionTest, APeerWhoseFrameCannotFitIsClosed) {
  Bytes head;
  // The length counts the id and the payload but not its own four bytes, so this frame would take
  // kSize + 4 bytes, more than the buffer can hold.
  AppendInt(head, static_cast<std::int32_t>(ReassemblyBuffer::kSize));
  AppendInt(head, 5);
  session_->OnBytes(head);
  // Together with the header, 8 + kSize bytes have now arrived. Waiting for the rest could not
  // succeed, so the session closes.
  session_->OnBytes(Bytes(ReassemblyBuffer::kSize, 0));
  EXPECT_TRUE(link_->closed);
}

}  // namespace
}  // namespace vexora::tcptest
