/*
 * Builds a throwaway configuration folder, a temporary directory with an empty bin subfolder, into
 * which tests write parameter and frame documents as raw XML text and then compile them through
 * Compile_Configuration. ParGen_Text and Rows_Text produce the document text, Window_Defaults
 * gives a full set of parameter keys, and Bytes and U32_At let tests compare image bytes. Write
 * and Compile report problems as gtest failures instead of returning errors. The folder and
 * everything in it goes away when the Config_Dir is destroyed.
 */
#pragma once

// A configuration folder in a temporary directory, with helpers that write
// the documents as XML text, so the tests depend only on the compiler.

#include "core/compiler/compile.hpp"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kt::test {

class Config_Dir {
public:
    // The result of mkdir is not checked, so a failure here only shows later.
    Config_Dir() { QDir(dir_.path()).mkdir(QStringLiteral("bin")); }

    QString Path() const { return dir_.path(); }
    Configuration_Paths Paths() const { return Configuration_Paths(dir_.path()); }

    void Write(const QString& name, const QByteArray& text) const {
        QFile f(dir_.filePath(name));
        // ASSERT_* in a void helper returns from Write only, so the calling test keeps running
        // after a failed write.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(text), text.size());
    }

    Compiled_Images Compile() const {
        Result<Compiled_Images> images = Compile_Configuration(Paths());
        if (!images) {
            ADD_FAILURE() << images.error().message.toStdString();
            // Zero-filled banks of the full sizes keep later reads such as U32_At or Record inside
            // the buffers after a failed compile.
            return {QByteArray(Parameter_Image_Size, '\0'), QByteArray(Frame_Image_Size, '\0')};
        }
        return *images;
    }

private:
    QTemporaryDir dir_;
};

// Key -> text; nullopt leaves the element out.
using ParGen_Keys = std::map<std::string, std::optional<std::string>>;

// The values the Set Communication window writes by default.
inline ParGen_Keys Window_Defaults() {
    return {{"Eth_IP1", "192"},  {"Eth_IP2", "168"},    {"Eth_IP3", "0"},          {"Eth_IP4", "5"},
            {"Eth_SM1", "255"},  {"Eth_SM2", "255"},    {"Eth_SM3", "255"},        {"Eth_SM4", "0"},
            {"Eth_GAT1", "192"}, {"Eth_GAT2", "168"},   {"Eth_GAT3", "0"},         {"Eth_GAT4", "1"},
            {"Eth_EN_GAT", "0"}, {"Eth_PORT", "44818"}, {"Eth_NumByte_IN", "496"}, {"Eth_NumByte_OUT", "496"},
            {"Can_Baud", "5"},   {"Can_TimeOut", "0"},  {"Can_Peer", "0"},         {"J1939_ID", "0"}};
}

// Keys come out in std::map order, not in the order they were listed. For example {"Can_Baud":
// "5"} gives "<Par_Gen><Can_Baud>5</Can_Baud></Par_Gen>" plus the trailing comment. before_root
// goes ahead of the root element unchanged.
inline QByteArray ParGen_Text(const ParGen_Keys& keys, const QByteArray& before_root = {}) {
    QByteArray text = before_root + "<Par_Gen>";
    for (const auto& [key, value] : keys) {
        if (value) {
            text += "<" + QByteArray::fromStdString(key) + ">" + QByteArray::fromStdString(*value) + "</" +
                    QByteArray::fromStdString(key) + ">";
        }
    }
    return text + "</Par_Gen><!--SW_VERSION = 1.202-->";
}

// A frame document from rows given as raw attribute text.
inline QByteArray Rows_Text(const std::vector<QByteArray>& rows) {
    QByteArray text = "<Receive_J1939>";
    for (const QByteArray& r : rows) {
        // Each entry is pasted in verbatim, so malformed, duplicate or missing attributes reach
        // the compiler as written.
        text += "<row " + r + "/>";
    }
    return text + "</Receive_J1939><!--SW_VERSION = 1.202-->";
}

inline QByteArray Bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values) {
        // Values above 127 keep only their low 8 bits, so 0xFE is stored as the byte FE.
        b += static_cast<char>(v);
    }
    return b;
}

// Reads four bytes as little-endian, walking from the highest byte down. Bytes 00 F1 FE 00 give
// 0x00FEF100. offset + 3 must lie inside the image.
inline std::uint32_t U32_At(const QByteArray& image, int offset) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<std::uint8_t>(image[offset + i]);
    }
    return v;
}

}  // namespace kt::test
