#include "core/plc/plc_files.hpp"

#include "core/common/atomic_save.hpp"
#include "core/common/product.hpp"
#include "core/plc/plc_code.hpp"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QXmlStreamWriter>

namespace kt::plc {

namespace {

QString Header_Text(const Plc_Export& e) {
    return QStringLiteral("PLC data types of configuration %1 for the %2 %3, written by ktconf %4 on %5")
        .arg(e.configuration, QLatin1String(product::SW_Code), QLatin1String(product::SW_Desc),
             QLatin1String(product::SW_Version), e.written.toString(Qt::ISODate));
}

const QString Valid_Note = QStringLiteral("FALSE: not available, error or reserved value");
const QString Valid_Out_Note = QStringLiteral("FALSE: the signal is sent as not available (all ones)");

QString Fb_Name(const Array_Export& a) {
    return a.type.name + (a.input ? QStringLiteral("_Decode") : QStringLiteral("_Encode"));
}

QString Fb_Description(const Array_Export& a) {
    return a.input ? QStringLiteral("Decodes the signals of the input array %1 into values in their units")
                         .arg(a.type.name)
                   : QStringLiteral("Encodes values in their units into the signals of the output array %1")
                         .arg(a.type.name);
}

bool Has_Code(const Array_Export& a, Dialect dialect) {
    for (const Signal& s : a.signal_list) {
        if (Fits_Dialect(s, dialect)) {
            return true;
        }
    }
    return false;
}

// XML 1.0 takes no control characters but tab and line breaks.
QString Xml_Text(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r')) ||
            c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) {
            c = QLatin1Char(' ');
        }
    }
    return out;
}

// ---- structured text -------------------------------------------------

void St_Type(QStringList& out, const Byte_Type& t) {
    out << St_Comment(t.description);
    out << QStringLiteral("{attribute 'pack_mode' := '1'}");
    out << QStringLiteral("TYPE %1 :").arg(t.name);
    out << QStringLiteral("STRUCT");
    for (const Member& m : t.members) {
        out << QStringLiteral("    %1 : ARRAY[0..%2] OF BYTE; %3")
                   .arg(m.name)
                   .arg(m.size - 1)
                   .arg(St_Comment(m.description));
    }
    out << QStringLiteral("END_STRUCT");
    out << QStringLiteral("END_TYPE");
    out << QString();
}

void St_Block(QStringList& out, const Array_Export& a) {
    if (!Has_Code(a, Dialect::Iec)) {
        return;
    }
    out << St_Comment(Fb_Description(a));
    out << QStringLiteral("FUNCTION_BLOCK %1").arg(Fb_Name(a));
    out << (a.input ? QStringLiteral("VAR_INPUT") : QStringLiteral("VAR_IN_OUT"));
    out << QStringLiteral("    Raw : %1; %2")
               .arg(a.type.name,
                    St_Comment(a.input ? QStringLiteral("the input array") : QStringLiteral("the output array")));
    out << QStringLiteral("END_VAR");
    out << (a.input ? QStringLiteral("VAR_OUTPUT") : QStringLiteral("VAR_INPUT"));
    for (const Signal& s : a.signal_list) {
        if (!Fits_Dialect(s, Dialect::Iec)) {
            continue;
        }
        out << QStringLiteral("    %1 : %2; %3")
                   .arg(s.var, Value_Type(s, Dialect::Iec), St_Comment(Signal_Description(s)));
        out << QStringLiteral("    %1_Valid : BOOL; %2")
                   .arg(s.var, St_Comment(a.input ? Valid_Note : Valid_Out_Note));
    }
    out << QStringLiteral("END_VAR");
    out << QStringLiteral("VAR");
    out << QStringLiteral("    W : LWORD; %1").arg(St_Comment(QStringLiteral("raw bits of one signal")));
    out << QStringLiteral("    R : LREAL; %1").arg(St_Comment(QStringLiteral("a value being encoded")));
    out << QStringLiteral("END_VAR");
    out << Code_Lines(a, Code_Scope{Dialect::Iec, QStringLiteral("Raw"), QString()});
    out << QStringLiteral("END_FUNCTION_BLOCK");
    out << QString();
}

// ---- PLCopen XML -----------------------------------------------------

const QString Tc6 = QStringLiteral("http://www.plcopen.org/xml/tc6_0201");
const QString Xhtml = QStringLiteral("http://www.w3.org/1999/xhtml");

void Documentation(QXmlStreamWriter& x, const QString& text) {
    x.writeStartElement(Tc6, QStringLiteral("documentation"));
    x.writeTextElement(Xhtml, QStringLiteral("p"), Xml_Text(text));
    x.writeEndElement();
}

void Simple_Variable(QXmlStreamWriter& x, const QString& name, const QString& type, const QString& doc,
                     bool derived = false) {
    x.writeStartElement(Tc6, QStringLiteral("variable"));
    x.writeAttribute(QStringLiteral("name"), name);
    x.writeStartElement(Tc6, QStringLiteral("type"));
    if (derived) {
        x.writeEmptyElement(Tc6, QStringLiteral("derived"));
        x.writeAttribute(QStringLiteral("name"), type);
    } else {
        x.writeEmptyElement(Tc6, type);
    }
    x.writeEndElement();
    if (!doc.isEmpty()) {
        Documentation(x, doc);
    }
    x.writeEndElement();
}

void PlcOpen_Type(QXmlStreamWriter& x, const Byte_Type& t) {
    x.writeStartElement(Tc6, QStringLiteral("dataType"));
    x.writeAttribute(QStringLiteral("name"), t.name);
    x.writeStartElement(Tc6, QStringLiteral("baseType"));
    x.writeStartElement(Tc6, QStringLiteral("struct"));
    for (const Member& m : t.members) {
        x.writeStartElement(Tc6, QStringLiteral("variable"));
        x.writeAttribute(QStringLiteral("name"), m.name);
        x.writeStartElement(Tc6, QStringLiteral("type"));
        x.writeStartElement(Tc6, QStringLiteral("array"));
        x.writeEmptyElement(Tc6, QStringLiteral("dimension"));
        x.writeAttribute(QStringLiteral("lower"), QStringLiteral("0"));
        x.writeAttribute(QStringLiteral("upper"), QString::number(m.size - 1));
        x.writeStartElement(Tc6, QStringLiteral("baseType"));
        x.writeEmptyElement(Tc6, QStringLiteral("BYTE"));
        x.writeEndElement();  // baseType
        x.writeEndElement();  // array
        x.writeEndElement();  // type
        Documentation(x, m.description);
        x.writeEndElement();  // variable
    }
    x.writeEndElement();  // struct
    x.writeEndElement();  // baseType
    Documentation(x, t.description);
    x.writeEndElement();  // dataType
}

void PlcOpen_Pou(QXmlStreamWriter& x, const Array_Export& a) {
    if (!Has_Code(a, Dialect::Iec)) {
        return;
    }
    x.writeStartElement(Tc6, QStringLiteral("pou"));
    x.writeAttribute(QStringLiteral("name"), Fb_Name(a));
    x.writeAttribute(QStringLiteral("pouType"), QStringLiteral("functionBlock"));
    x.writeStartElement(Tc6, QStringLiteral("interface"));
    x.writeStartElement(Tc6, a.input ? QStringLiteral("inputVars") : QStringLiteral("inOutVars"));
    Simple_Variable(x, QStringLiteral("Raw"), a.type.name,
                    a.input ? QStringLiteral("the input array") : QStringLiteral("the output array"), true);
    x.writeEndElement();
    x.writeStartElement(Tc6, a.input ? QStringLiteral("outputVars") : QStringLiteral("inputVars"));
    for (const Signal& s : a.signal_list) {
        if (Fits_Dialect(s, Dialect::Iec)) {
            Simple_Variable(x, s.var, Value_Type(s, Dialect::Iec), Signal_Description(s));
            Simple_Variable(x, s.var + QStringLiteral("_Valid"), QStringLiteral("BOOL"),
                            a.input ? Valid_Note : Valid_Out_Note);
        }
    }
    x.writeEndElement();
    x.writeStartElement(Tc6, QStringLiteral("localVars"));
    Simple_Variable(x, QStringLiteral("W"), QStringLiteral("LWORD"), QStringLiteral("raw bits of one signal"));
    Simple_Variable(x, QStringLiteral("R"), QStringLiteral("LREAL"), QStringLiteral("a value being encoded"));
    x.writeEndElement();
    x.writeEndElement();  // interface
    x.writeStartElement(Tc6, QStringLiteral("body"));
    x.writeStartElement(Tc6, QStringLiteral("ST"));
    x.writeStartElement(Xhtml, QStringLiteral("p"));
    x.writeCDATA(Xml_Text(
        Code_Lines(a, Code_Scope{Dialect::Iec, QStringLiteral("Raw"), QString()}).join(QLatin1Char('\n'))));
    x.writeEndElement();  // p
    x.writeEndElement();  // ST
    x.writeEndElement();  // body
    Documentation(x, Fb_Description(a));
    x.writeEndElement();  // pou
}

// ---- Logix -----------------------------------------------------------

QString Values_Type_Name(const Array_Export& a) {
    return a.type.name + QStringLiteral("_VAL");
}

void L5x_Description(QXmlStreamWriter& x, const QString& text) {
    x.writeStartElement(QStringLiteral("Description"));
    x.writeCDATA(Xml_Text(text));
    x.writeEndElement();
}

void L5x_Member(QXmlStreamWriter& x, const QString& name, const QString& type, int dimension,
                const QString& radix, const QString& description, bool hidden = false, const QString& target = {},
                int bit = -1) {
    x.writeStartElement(QStringLiteral("Member"));
    x.writeAttribute(QStringLiteral("Name"), name);
    x.writeAttribute(QStringLiteral("DataType"), type);
    x.writeAttribute(QStringLiteral("Dimension"), QString::number(dimension));
    x.writeAttribute(QStringLiteral("Radix"), radix);
    x.writeAttribute(QStringLiteral("Hidden"), hidden ? QStringLiteral("true") : QStringLiteral("false"));
    if (!target.isEmpty()) {
        x.writeAttribute(QStringLiteral("Target"), target);
        x.writeAttribute(QStringLiteral("BitNumber"), QString::number(bit));
    }
    x.writeAttribute(QStringLiteral("ExternalAccess"), QStringLiteral("Read/Write"));
    if (!description.isEmpty()) {
        L5x_Description(x, description);
    }
    x.writeEndElement();
}

void L5x_Start_Type(QXmlStreamWriter& x, const QString& name, const QString& description, bool target) {
    x.writeStartElement(QStringLiteral("DataType"));
    x.writeAttribute(QStringLiteral("Name"), name);
    x.writeAttribute(QStringLiteral("Family"), QStringLiteral("NoFamily"));
    x.writeAttribute(QStringLiteral("Class"), QStringLiteral("User"));
    x.writeAttribute(QStringLiteral("Use"), target ? QStringLiteral("Target") : QStringLiteral("Context"));
    L5x_Description(x, description);
    x.writeStartElement(QStringLiteral("Members"));
}

void L5x_Byte_Type(QXmlStreamWriter& x, const Byte_Type& t, bool target) {
    L5x_Start_Type(x, t.name, t.description, target);
    for (const Member& m : t.members) {
        L5x_Member(x, m.name, QStringLiteral("SINT"), m.size, QStringLiteral("Hex"), m.description);
    }
    x.writeEndElement();  // Members
    x.writeEndElement();  // DataType
}

// The values of one array: BOOLs first (as BIT members of hidden SINTs, as
// Logix stores them), then the numbers, then the work members.
void L5x_Values_Type(QXmlStreamWriter& x, const Array_Export& a) {
    L5x_Start_Type(
        x, Values_Type_Name(a),
        QStringLiteral("Values of the signals of %1, in their units, for the Logix logic").arg(a.type.name),
        false);
    const QString host_base = QStringLiteral("ZZZZZZZZZZ") + Values_Type_Name(a).left(26);
    int bits = 0;
    QString host;
    const auto bit_member = [&](const QString& name, const QString& description) {
        if (bits % 8 == 0) {
            host = host_base + QString::number(bits / 8);
            L5x_Member(x, host, QStringLiteral("SINT"), 0, QStringLiteral("Decimal"), QString(), true);
        }
        L5x_Member(x, name, QStringLiteral("BIT"), 0, QStringLiteral("Decimal"), description, false, host,
                   bits % 8);
        ++bits;
    };
    for (const Signal& s : a.signal_list) {
        if (!Fits_Dialect(s, Dialect::Logix)) {
            continue;
        }
        if (s.kind == Value_Kind::Bool) {
            bit_member(s.var, Signal_Description(s));
        }
        bit_member(s.var + QStringLiteral("_Valid"), a.input ? Valid_Note : Valid_Out_Note);
    }
    for (const Signal& s : a.signal_list) {
        if (Fits_Dialect(s, Dialect::Logix) && s.kind != Value_Kind::Bool) {
            const bool real = s.kind == Value_Kind::Real;
            L5x_Member(x, s.var, real ? QStringLiteral("REAL") : QStringLiteral("DINT"), 0,
                       real ? QStringLiteral("Float") : QStringLiteral("Decimal"), Signal_Description(s));
        }
    }
    L5x_Member(x, QStringLiteral("W"), QStringLiteral("DINT"), 0, QStringLiteral("Hex"),
               QStringLiteral("Work: raw bits of one signal"));
    L5x_Member(x, QStringLiteral("T"), QStringLiteral("DINT"), 0, QStringLiteral("Hex"),
               QStringLiteral("Work: one byte being written"));
    L5x_Member(x, QStringLiteral("R"), QStringLiteral("REAL"), 0, QStringLiteral("Float"),
               QStringLiteral("Work: a value being encoded"));
    x.writeEndElement();  // Members
    x.writeEndElement();  // DataType
}

}  // namespace

std::optional<Plc_Format> Plc_Format_From_Name(const QString& name) {
    if (name == QLatin1String("st")) return Plc_Format::St;
    if (name == QLatin1String("plcopen")) return Plc_Format::PlcOpen;
    if (name == QLatin1String("l5x")) return Plc_Format::L5x;
    return std::nullopt;
}

std::optional<Plc_Format> Plc_Format_From_Path(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("st")) return Plc_Format::St;
    if (suffix == QLatin1String("xml")) return Plc_Format::PlcOpen;
    if (suffix == QLatin1String("l5x")) return Plc_Format::L5x;
    return std::nullopt;
}

QByteArray St_File(const Plc_Export& e) {
    QStringList out;
    out << St_Comment(Header_Text(e));
    out << St_Comment(
        QStringLiteral("The types hold bytes only, so they lie over the arrays without padding; "
                       "the function blocks decode the input signals and encode the output signals."));
    out << QString();
    St_Type(out, e.in.type);
    St_Type(out, e.out.type);
    St_Block(out, e.in);
    St_Block(out, e.out);
    return out.join(QLatin1Char('\n')).toUtf8();
}

QByteArray PlcOpen_File(const Plc_Export& e) {
    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(2);
    x.writeStartDocument();
    x.writeDefaultNamespace(Tc6);
    x.writeNamespace(Xhtml, QStringLiteral("xhtml"));
    x.writeStartElement(Tc6, QStringLiteral("project"));
    const QString when = e.written.toString(Qt::ISODate);
    x.writeEmptyElement(Tc6, QStringLiteral("fileHeader"));
    x.writeAttribute(QStringLiteral("companyName"), QStringLiteral("KT40815 Configurator"));
    x.writeAttribute(QStringLiteral("productName"), QStringLiteral("ktconf"));
    x.writeAttribute(QStringLiteral("productVersion"), QLatin1String(product::SW_Version));
    x.writeAttribute(QStringLiteral("creationDateTime"), when);
    x.writeAttribute(QStringLiteral("contentDescription"), Xml_Text(Header_Text(e)));
    x.writeStartElement(Tc6, QStringLiteral("contentHeader"));
    x.writeAttribute(QStringLiteral("name"), Xml_Text(e.configuration.isEmpty() ? e.prefix : e.configuration));
    x.writeAttribute(QStringLiteral("modificationDateTime"), when);
    x.writeStartElement(Tc6, QStringLiteral("coordinateInfo"));
    for (const char* language : {"fbd", "ld", "sfc"}) {
        x.writeStartElement(Tc6, QLatin1String(language));
        x.writeEmptyElement(Tc6, QStringLiteral("scaling"));
        x.writeAttribute(QStringLiteral("x"), QStringLiteral("1"));
        x.writeAttribute(QStringLiteral("y"), QStringLiteral("1"));
        x.writeEndElement();
    }
    x.writeEndElement();  // coordinateInfo
    x.writeEndElement();  // contentHeader
    x.writeStartElement(Tc6, QStringLiteral("types"));
    x.writeStartElement(Tc6, QStringLiteral("dataTypes"));
    PlcOpen_Type(x, e.in.type);
    PlcOpen_Type(x, e.out.type);
    x.writeEndElement();  // dataTypes
    x.writeStartElement(Tc6, QStringLiteral("pous"));
    PlcOpen_Pou(x, e.in);
    PlcOpen_Pou(x, e.out);
    x.writeEndElement();  // pous
    x.writeEndElement();  // types
    x.writeStartElement(Tc6, QStringLiteral("instances"));
    x.writeEmptyElement(Tc6, QStringLiteral("configurations"));
    x.writeEndElement();  // instances
    x.writeEndElement();  // project
    x.writeEndDocument();
    return bytes;
}

QString Logix_Raw_Tag(const Plc_Export& e, bool input) {
    return e.prefix + (input ? QStringLiteral("_In_Raw") : QStringLiteral("_Out_Raw"));
}

QString Logix_Values_Tag(const Plc_Export& e, bool input) {
    return e.prefix + (input ? QStringLiteral("_In_Val") : QStringLiteral("_Out_Val"));
}

QByteArray L5x_File(const Plc_Export& e) {
    QByteArray bytes;
    QXmlStreamWriter x(&bytes);
    x.setAutoFormatting(true);
    x.setAutoFormattingIndent(1);
    x.writeStartDocument(QStringLiteral("1.0"), true);
    x.writeStartElement(QStringLiteral("RSLogix5000Content"));
    x.writeAttribute(QStringLiteral("SchemaRevision"), QStringLiteral("1.0"));
    x.writeAttribute(QStringLiteral("SoftwareRevision"), QStringLiteral("20.01"));
    x.writeAttribute(QStringLiteral("TargetName"), e.in.type.name);
    x.writeAttribute(QStringLiteral("TargetType"), QStringLiteral("DataType"));
    x.writeAttribute(QStringLiteral("ContainsContext"), QStringLiteral("true"));
    x.writeAttribute(QStringLiteral("ExportDate"),
                     QLocale::c().toString(e.written, QStringLiteral("ddd MMM d hh:mm:ss yyyy")));
    x.writeAttribute(QStringLiteral("ExportOptions"),
                     QStringLiteral("References NoRawData L5KData DecoratedData "
                                    "Context Dependencies ForceProtectedEncoding "
                                    "AllProjDocTrans"));
    x.writeStartElement(QStringLiteral("Controller"));
    x.writeAttribute(QStringLiteral("Use"), QStringLiteral("Context"));
    x.writeAttribute(QStringLiteral("Name"), e.prefix);
    x.writeStartElement(QStringLiteral("DataTypes"));
    x.writeAttribute(QStringLiteral("Use"), QStringLiteral("Context"));
    L5x_Byte_Type(x, e.in.type, true);
    L5x_Byte_Type(x, e.out.type, false);
    for (const Array_Export* a : {&e.in, &e.out}) {
        if (Has_Code(*a, Dialect::Logix)) {
            L5x_Values_Type(x, *a);
        }
    }
    x.writeEndElement();  // DataTypes
    x.writeEndElement();  // Controller
    x.writeEndElement();  // RSLogix5000Content
    x.writeEndDocument();
    return bytes;
}

QByteArray Logix_Logic_File(const Plc_Export& e) {
    QStringList out;
    out << St_Comment(Header_Text(e));
    for (const Array_Export* a : {&e.in, &e.out}) {
        const QString raw = Logix_Raw_Tag(e, a->input);
        const QString values = Logix_Values_Tag(e, a->input);
        out << QString();
        if (!Has_Code(*a, Dialect::Logix)) {
            out << St_Comment(
                QStringLiteral("%1: no signal to %2")
                    .arg(a->type.name, a->input ? QStringLiteral("decode") : QStringLiteral("encode")));
            continue;
        }
        out << St_Comment(a->input
                              ? QStringLiteral("Decode: tags %1 : %2 (a copy of the input data) and %3 : %4")
                                    .arg(raw, a->type.name, values, Values_Type_Name(*a))
                              : QStringLiteral("Encode: tags %1 : %2 (copied to the output data afterwards) and "
                                               "%3 : %4")
                                    .arg(raw, a->type.name, values, Values_Type_Name(*a)));
        out << Code_Lines(*a, Code_Scope{Dialect::Logix, raw, values + QLatin1Char('.')});
    }
    return out.join(QLatin1Char('\n')).toUtf8() + '\n';
}

QString Logix_Logic_Path(const QString& l5x_path) {
    const QFileInfo info(l5x_path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral("_logic.st"));
}

Status Write_Plc_Files(const Plc_Export& e, Plc_Format format, const QString& path) {
    switch (format) {
        case Plc_Format::St:
            return Save_File_Atomic(path, St_File(e));
        case Plc_Format::PlcOpen:
            return Save_File_Atomic(path, PlcOpen_File(e));
        case Plc_Format::L5x:
            if (Status s = Save_File_Atomic(path, L5x_File(e)); !s) {
                return s;
            }
            return Save_File_Atomic(Logix_Logic_Path(path), Logix_Logic_File(e));
    }
    return Error(QStringLiteral("unknown format"));
}

}  // namespace kt::plc
