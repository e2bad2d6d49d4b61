#pragma once

#include "core/common/result.hpp"

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace kt::xml {

using Document = std::unique_ptr<pugi::xml_document>;

// Parses a whole file. Declarations, comments, processing instructions and
// the doctype are kept as nodes, so "the first top-level node" is literally
// the first thing in the file. White space between nodes is not a node; an
// element whose only content is white space keeps it as one text node, so
// a value made of blanks reads back unchanged.
// A file that cannot be read or is not well-formed gives an Error whose
// message names the file and carries the parser's description and offset.
// The file is read with Read_File_Bounded (regular files, at most
// Max_Text_File_Bytes).
Result<Document> Read_File(const QString& path);

// The same for text in memory; `origin` names it in error messages.
Result<Document> Parse_Bytes(const QByteArray& bytes, const QString& origin);

// The same parse into `doc`, in place: `text` must outlive every use of the
// document, whose names and values point into it.
Status Parse_In_Place(pugi::xml_document& doc, char* text, std::size_t size, const QString& origin);

// The document's first top-level node, whatever its kind. Readers take it as
// the root without checking its name.
pugi::xml_node First_Node(const pugi::xml_document& doc);

// True for a text node made only of XML white space (blank, tab, CR, LF).
bool Is_White_Space_Text(pugi::xml_node node);

// The rows of a frame document's root: every child node, whatever its name
// or kind, except white space (as in `<root>  </root>`), which is never a
// row.
std::vector<pugi::xml_node> Row_Nodes(pugi::xml_node root);

// The first child *element* of `parent` whose name equals `name` exactly
// (case-sensitive); an empty node when there is none.
pugi::xml_node Child_Element(pugi::xml_node parent, const char* name);

// The content of an element when it is one single piece of text: an element
// without content gives the empty text, one with exactly one text (or CDATA)
// child gives that text. Anything else (child elements, a comment, text
// split by a comment) or an empty node gives nullopt.
std::optional<QString> Single_Text(pugi::xml_node element);
// The same as UTF-8 text in the document, without a copy.
std::optional<std::string_view> Single_Text_View(pugi::xml_node element);

// The first attribute of `element` named exactly `name`; nullopt when absent.
std::optional<QString> Attribute(pugi::xml_node element, const char* name);

// Appends a child element `name` holding `text` (no text node when empty).
pugi::xml_node Add_Text_Element(pugi::xml_node parent, const char* name, const QString& text);

// Appends an attribute.
void Add_Attribute(pugi::xml_node element, const char* name, const QString& value);

// Starts a document whose first node is the root element `root_name`; when
// `comment` is given, a top-level comment with exactly that text follows
// the root. Returns the document; the root is First_Node(doc).
Document New_Document(const char* root_name, const char* comment = nullptr);

// Serialises as the program writes every file: no declaration, no white
// space between nodes, UTF-8.
QByteArray To_Bytes(const pugi::xml_document& doc);

// To_Bytes, then Save_File_Atomic; refused when `path` is a symbolic link,
// since every document is written inside a configuration folder. A
// document the program's own readers would refuse as too large is refused
// here, before anything is written.
Status Write_File(const QString& path, const pugi::xml_document& doc);

// Success when `bytes` fit the readers' limit (Max_Text_File_Bytes); else
// an Error of kind Too_Large naming `path`, which is left unchanged.
Status Check_Readable_Size(const QString& path, const QByteArray& bytes);

QString To_QString(const char* utf8);
std::string To_Utf8(const QString& text);

}  // namespace kt::xml
