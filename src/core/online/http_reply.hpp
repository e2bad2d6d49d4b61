#pragma once

#include <QByteArray>

namespace kt {

// Reads one HTTP/1.x answer as it arrives, piece by piece, within fixed
// bounds: the status line and each header line at most Max_Line_Bytes, at
// most Max_Header_Lines header lines, a chunk size line (with any chunk
// extension) at most Max_Line_Bytes, and a body of at most the given size.
// Whatever the server sends, the work per byte is constant and nothing is
// kept beyond these bounds. Only a 200 answer is taken; a body is delimited
// by Content-Length, chunked transfer coding, or the end of the connection.
class Http_Reply {
public:
    static constexpr int Max_Line_Bytes = 8192;
    static constexpr int Max_Header_Lines = 100;

    enum class State { Reading, Done, Failed };

    explicit Http_Reply(qint64 max_body_bytes) : max_body_(max_body_bytes) {}

    // Takes the next bytes of the answer; returns the state after them.
    State Feed(const char* data, qint64 size);
    // The connection ended: a body delimited by the end becomes Done, any
    // other unfinished answer Failed.
    State Finish();

    State Current_State() const { return state_; }
    const QByteArray& Body() const { return body_; }
    // Whether the answer failed because its body is above the size limit.
    bool Body_Too_Large() const { return body_too_large_; }

private:
    enum class Part { Status, Headers, Body_Length, Body_To_End, Chunk_Size, Chunk_Data, Chunk_Data_End };

    State Fail() { return state_ = State::Failed; }
    // Notes a body above the limit; false, for the line checks to return.
    bool Too_Large() {
        body_too_large_ = true;
        return false;
    }
    bool Line_Done(const QByteArray& line);
    bool Header(const QByteArray& line);
    bool Chunk_Size_Line(const QByteArray& line);

    qint64 max_body_;
    State state_ = State::Reading;
    Part part_ = Part::Status;
    QByteArray line_;
    QByteArray body_;
    int header_lines_ = 0;
    qint64 content_length_ = -1;
    bool chunked_ = false;
    bool body_too_large_ = false;
    qint64 chunk_left_ = 0;
};

}  // namespace kt
