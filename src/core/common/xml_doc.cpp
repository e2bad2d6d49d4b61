#include "core/common/xml_doc.hpp"

#include "core/common/atomic_save.hpp"
#include "core/common/file_guard.hpp"

#include <QDir>

#include <cstring>

namespace kt::xml {

namespace {

// Everything a reader may meet as "the first top-level node" stays a node.
// White space between nodes is dropped, but an element whose whole content
// is white space keeps it as its text: a value of blanks reads back as
// written.
constexpr unsigned Parse_Options = pugi::parse_full | pugi::parse_ws_pcdata_single;

class Byte_Writer final : public pugi::xml_writer {
public:
    explicit Byte_Writer(QByteArray& out) : out_(out) {}
    void write(const void* data, size_t size) override {
        out_.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }

private:
    QByteArray& out_;
};

}  // namespace

QString To_QString(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::string To_Utf8(const QString& text) {
    return text.toStdString();
}

namespace {

Status Parse_Outcome(const pugi::xml_parse_result& parsed, const QString& origin) {
    if (!parsed) {
        return Error{QStringLiteral("%1: XML error at offset %2: %3")
                         .arg(origin)
                         .arg(static_cast<qlonglong>(parsed.offset))
                         .arg(QString::fromUtf8(parsed.description())),
                     Error_Kind::Not_Well_Formed};
    }
    return Status::success();
}

}  // namespace

Result<Document> Parse_Bytes(const QByteArray& bytes, const QString& origin) {
    auto doc = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result parsed = doc->load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                                           Parse_Options, pugi::encoding_auto);
    if (Status s = Parse_Outcome(parsed, origin); !s) {
        return s.error();
    }
    return Document(std::move(doc));
}

Status Parse_In_Place(pugi::xml_document& doc, char* text, std::size_t size, const QString& origin) {
    return Parse_Outcome(doc.load_buffer_inplace(text, size, Parse_Options, pugi::encoding_auto), origin);
}

Result<Document> Read_File(const QString& path) {
    const Result<QByteArray> bytes = Read_File_Bounded(path);
    if (!bytes) {
        return bytes.error();
    }
    return Parse_Bytes(*bytes, QDir::toNativeSeparators(path));
}

pugi::xml_node First_Node(const pugi::xml_document& doc) {
    return doc.first_child();
}

bool Is_White_Space_Text(pugi::xml_node node) {
    if (node.type() != pugi::node_pcdata) {
        return false;
    }
    for (const char* c = node.value(); *c != '\0'; ++c) {
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n') {
            return false;
        }
    }
    return true;
}

std::vector<pugi::xml_node> Row_Nodes(pugi::xml_node root) {
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (!Is_White_Space_Text(n)) {
            rows.push_back(n);
        }
    }
    return rows;
}

pugi::xml_node Child_Element(pugi::xml_node parent, const char* name) {
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && std::strcmp(child.name(), name) == 0) {
            return child;
        }
    }
    return {};
}

std::optional<QString> Single_Text(pugi::xml_node element) {
    const std::optional<std::string_view> text = Single_Text_View(element);
    return text ? std::optional<QString>(QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())))
                : std::nullopt;
}

std::optional<std::string_view> Single_Text_View(pugi::xml_node element) {
    if (!element || element.type() != pugi::node_element) {
        return std::nullopt;
    }
    const pugi::xml_node first = element.first_child();
    if (!first) {
        return std::string_view();
    }
    if (first.next_sibling()) {
        return std::nullopt;
    }
    if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata) {
        return std::nullopt;
    }
    return std::string_view(first.value());
}

std::optional<QString> Attribute(pugi::xml_node element, const char* name) {
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        if (std::strcmp(a.name(), name) == 0) {
            return QString::fromUtf8(a.value());
        }
    }
    return std::nullopt;
}

pugi::xml_node Add_Text_Element(pugi::xml_node parent, const char* name, const QString& text) {
    pugi::xml_node element = parent.append_child(name);
    if (!text.isEmpty()) {
        element.append_child(pugi::node_pcdata).set_value(To_Utf8(text).c_str());
    }
    return element;
}

void Add_Attribute(pugi::xml_node element, const char* name, const QString& value) {
    element.append_attribute(name).set_value(To_Utf8(value).c_str());
}

Document New_Document(const char* root_name, const char* comment) {
    auto doc = std::make_unique<pugi::xml_document>();
    doc->append_child(root_name);
    if (comment != nullptr) {
        doc->append_child(pugi::node_comment).set_value(comment);
    }
    return doc;
}

QByteArray To_Bytes(const pugi::xml_document& doc) {
    QByteArray out;
    Byte_Writer writer(out);
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

Status Write_File(const QString& path, const pugi::xml_document& doc) {
    // Every document written this way lives in a configuration folder.
    if (Status s = Refuse_Symlink(path); !s) {
        return s;
    }
    const QByteArray bytes = To_Bytes(doc);
    if (Status s = Check_Readable_Size(path, bytes); !s) {
        return s;
    }
    return Save_File_Atomic(path, bytes);
}

Status Check_Readable_Size(const QString& path, const QByteArray& bytes) {
    if (bytes.size() <= Max_Text_File_Bytes) {
        return Status::success();
    }
    return Error{QStringLiteral("Not written: %1 would take %2 bytes, more than the %3 bytes the program "
                                "reads back; the file is unchanged")
                     .arg(QDir::toNativeSeparators(path))
                     .arg(bytes.size())
                     .arg(Max_Text_File_Bytes),
                 Error_Kind::Too_Large};
}

}  // namespace kt::xml
