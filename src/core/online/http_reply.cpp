#include "core/online/http_reply.hpp"

#include <QList>

#include <algorithm>
#include <cstring>

namespace kt {

namespace {

// A non-negative decimal or hexadecimal number of at most 15 digits.
qint64 Number(const QByteArray& text, int base) {
    const QByteArray t = text.trimmed();
    if (t.isEmpty() || t.size() > 15) return -1;
    bool ok = false;
    const qint64 value = t.toLongLong(&ok, base);
    return ok && value >= 0 ? value : -1;
}

}  // namespace

bool Http_Reply::Header(const QByteArray& line) {
    if (++header_lines_ > Max_Header_Lines) return false;
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) return false;
    const QByteArray name = line.left(colon).trimmed().toLower();
    const QByteArray value = line.mid(colon + 1).trimmed();
    if (name == "content-length") {
        const qint64 length = Number(value, 10);
        if (length < 0 || (content_length_ >= 0 && content_length_ != length)) return false;
        content_length_ = length;
    } else if (name == "transfer-encoding") {
        if (value.toLower() != "chunked") return false;
        chunked_ = true;
    }
    return true;
}

bool Http_Reply::Chunk_Size_Line(const QByteArray& line) {
    // A chunk extension after ';' is ignored.
    const qsizetype semicolon = line.indexOf(';');
    const qint64 size = Number(semicolon >= 0 ? line.left(semicolon) : line, 16);
    if (size < 0) return false;
    if (size == 0) {
        state_ = State::Done;  // trailers, if any, are not needed
        return true;
    }
    if (body_.size() + size > max_body_) return Too_Large();
    chunk_left_ = size;
    part_ = Part::Chunk_Data;
    return true;
}

bool Http_Reply::Line_Done(const QByteArray& line) {
    switch (part_) {
        case Part::Status: {
            // "HTTP/1.x 200 reason"
            if (!line.startsWith("HTTP/1.")) return false;
            const QList<QByteArray> words = line.split(' ');
            if (words.size() < 2 || words[1] != "200") return false;
            part_ = Part::Headers;
            return true;
        }
        case Part::Headers:
            if (!line.isEmpty()) return Header(line);
            if (chunked_) {
                part_ = Part::Chunk_Size;
            } else if (content_length_ >= 0) {
                if (content_length_ > max_body_) return Too_Large();
                part_ = Part::Body_Length;
                if (content_length_ == 0) state_ = State::Done;
            } else {
                part_ = Part::Body_To_End;
            }
            return true;
        case Part::Chunk_Size:
            return Chunk_Size_Line(line);
        case Part::Chunk_Data_End:
            if (!line.isEmpty()) return false;
            part_ = Part::Chunk_Size;
            return true;
        default:
            return false;
    }
}

Http_Reply::State Http_Reply::Feed(const char* data, qint64 size) {
    qint64 i = 0;
    while (i < size && state_ == State::Reading) {
        switch (part_) {
            case Part::Body_Length:
            case Part::Body_To_End:
            case Part::Chunk_Data: {
                qint64 take = size - i;
                if (part_ == Part::Body_Length) take = std::min(take, content_length_ - body_.size());
                if (part_ == Part::Chunk_Data) take = std::min(take, chunk_left_);
                if (body_.size() + take > max_body_) {
                    Too_Large();
                    return Fail();
                }
                body_.append(data + i, static_cast<qsizetype>(take));
                i += take;
                if (part_ == Part::Body_Length && body_.size() == content_length_) state_ = State::Done;
                if (part_ == Part::Chunk_Data && (chunk_left_ -= take) == 0) part_ = Part::Chunk_Data_End;
                break;
            }
            default: {
                // A line, ended by LF (a CR before it is dropped).
                const char* end =
                    static_cast<const char*>(std::memchr(data + i, '\n', static_cast<size_t>(size - i)));
                const qint64 stop = end != nullptr ? end - data : size;
                if (line_.size() + (stop - i) > Max_Line_Bytes) return Fail();
                line_.append(data + i, static_cast<qsizetype>(stop - i));
                i = stop;
                if (end == nullptr) break;
                ++i;
                if (line_.endsWith('\r')) line_.chop(1);
                const QByteArray line = line_;
                line_.clear();
                if (!Line_Done(line)) return Fail();
                break;
            }
        }
    }
    return state_;
}

Http_Reply::State Http_Reply::Finish() {
    if (state_ == State::Reading) {
        state_ = part_ == Part::Body_To_End ? State::Done : State::Failed;
    }
    return state_;
}

}  // namespace kt
