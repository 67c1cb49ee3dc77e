/*
 * Sends and receives one session's bytes on an accepted socket. Send and Close post to the
 * socket's executor, so the queue and flags are touched by the I/O thread alone and need no lock.
 * One read is outstanding at a time, and one chain of WriteNext and Write empties the queue.
 * Errors, Close and Abort all end in Finish, and each pending handler holds a shared reference
 * that keeps the object alive until it has run.
 */
#include "detail/TcpServerConnection.h"

#include <asio/post.hpp>
#include <asio/write.hpp>

#include "vexora/devserver/GameServerSession.h"

namespace vexora::detail {

TcpServerConnection::TcpServerConnection(asio::ip::tcp::socket socket)
    : socket_(std::move(socket)), timer_(socket_.get_executor()) {}

void TcpServerConnection::Start(std::shared_ptr<GameServerSession> session) {
  // Set before the first read, because the read handler uses session_ without a null check.
  session_ = std::move(session);
  asio::error_code ignored;
  // Pieces go out as they are sent: a frame dribbled byte by byte stays so.
  socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
  Read();
}

void TcpServerConnection::Abort() { Finish(); }

void TcpServerConnection::Send(std::vector<std::uint8_t> bytes, std::chrono::milliseconds delay) {
  asio::post(socket_.get_executor(), [self = shared_from_this(), piece = Piece{std::move(bytes), delay}]() mutable {
    if (self->finished_) return;
    self->outbox_.push_back(std::move(piece));
    // writing_ also stays true while a delay runs, so a second chain never starts beside the
    // first.
    if (!self->writing_) self->WriteNext();
  });
}

void TcpServerConnection::Close() {
  asio::post(socket_.get_executor(), [self = shared_from_this()] {
    if (self->finished_) return;
    self->closeWhenSent_ = true;
    // With a piece still under way, WriteNext finishes the connection after the queue is empty.
    if (!self->writing_) self->Finish();
  });
}

void TcpServerConnection::Read() {
  socket_.async_read_some(asio::buffer(input_), [self = shared_from_this()](const asio::error_code& ec, std::size_t n) {
    if (self->finished_) return;
    // End of stream arrives as an error too, so a peer that closes its sending side ends the whole
    // connection.
    if (ec || n == 0) {
      self->Finish();
      return;
    }
    self->session_->OnBytes(std::span<const std::uint8_t>(self->input_.data(), n));
    if (!self->finished_) self->Read();
  });
}

void TcpServerConnection::WriteNext() {
  if (outbox_.empty()) {
    writing_ = false;
    if (closeWhenSent_) Finish();
    return;
  }
  writing_ = true;
  // The delay starts when the piece reaches the front: one of 50 ms begins 50 ms after the
  // previous write completed, not after its Send.
  const std::chrono::milliseconds delay = outbox_.front().delay;
  if (delay.count() <= 0) {
    Write();
    return;
  }
  timer_.expires_after(delay);
  timer_.async_wait([self = shared_from_this()](const asio::error_code& ec) {
    if (ec || self->finished_) return;
    self->Write();
  });
}

void TcpServerConnection::Write() {
  // The write only views the bytes, so the piece stays at the front until completion; appending to
  // a deque does not move it.
  asio::async_write(socket_, asio::buffer(outbox_.front().bytes),
                    [self = shared_from_this()](const asio::error_code& ec, std::size_t) {
                      if (self->finished_) return;
                      if (ec) {
                        self->Finish();
                        return;
                      }
                      self->outbox_.pop_front();
                      self->WriteNext();
                    });
}

void TcpServerConnection::Finish() {
  if (finished_) return;
  // Set first, so that OnClosed runs once and handlers still to come return without acting.
  finished_ = true;
  outbox_.clear();
  writing_ = false;
  timer_.cancel();
  asio::error_code ignored;
  socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  socket_.close(ignored);
  if (session_) session_->OnClosed();
}

}  // namespace vexora::detail
