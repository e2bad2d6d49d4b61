#include "core/update/update_job.hpp"

#include "core/common/atomic_save.hpp"
#include "core/common/configuration_paths.hpp"
#include "core/common/product.hpp"
#include "core/common/xml_doc.hpp"

#include <QDir>

namespace kt {

namespace {

// The values in which the three operations of a job differ.
struct Operation_Values {
    QString file_name;
    const char* start_address;
    const char* bank_type;
    bool read_back;
    const char* write_css;
    const char* address_css;
    bool go_to_app_after;
};

const char* Flag(bool on) {
    return on ? "1" : "0";
}

void Add_Operation(pugi::xml_node operations, const Operation_Values& v) {
    pugi::xml_node op = operations.append_child("Operation");
    xml::Add_Text_Element(op, "Ope_Protection_Enabled", QString());
    xml::Add_Text_Element(op, "Ope_GoToBoot_Before", "0");
    xml::Add_Text_Element(op, "Ope_GoToApp_Before", "0");
    xml::Add_Text_Element(op, "Ope_IP_Address", QString());
    xml::Add_Text_Element(op, "Ope_Port", "2008");
    xml::Add_Text_Element(op, "Ope_Port_Sec", "2007");
    xml::Add_Text_Element(op, "Ope_Erase_Memory", "0");
    xml::Add_Text_Element(op, "Ope_FileName", v.file_name);
    xml::Add_Text_Element(op, "Ope_Start_Address", v.start_address);
    xml::Add_Text_Element(op, "Ope_Memory_Type", "0");
    xml::Add_Text_Element(op, "Ope_Bank_Type", v.bank_type);
    xml::Add_Text_Element(op, "Ope_Read_Back", Flag(v.read_back));
    xml::Add_Text_Element(op, "Ope_Write_CSS", v.write_css);
    xml::Add_Text_Element(op, "Ope_Address_CSS", v.address_css);
    xml::Add_Text_Element(op, "Ope_Command_CSS", "0x0B");
    xml::Add_Text_Element(op, "Ope_Write_Internal_Data", "0");
    xml::Add_Text_Element(op, "Ope_WID_Address", "0x78200");
    xml::Add_Text_Element(op, "Ope_WID_Command", "0x0B");
    xml::Add_Text_Element(op, "Ope_WID_Data", QString());
    xml::Add_Text_Element(op, "Ope_GoToApp_After", Flag(v.go_to_app_after));
}

QString Native_File(const QString& folder, const QString& relative) {
    return QDir::toNativeSeparators(folder + relative);
}

}  // namespace

QByteArray Build_Update_Job(const Update_Job_Options& o, const QString& master_dir,
                            const Configuration_Paths& active) {
    xml::Document doc = xml::New_Document("Ethernet_Update");
    pugi::xml_node root = xml::First_Node(*doc);

    xml::Add_Text_Element(root, "Version", "1000");
    xml::Add_Text_Element(
        root, "Title", QString::fromLatin1(product::Maker_Domain) + QStringLiteral(" - KT40815 Ethernet Update"));
    // The address goes to the updater exactly as the user typed it.
    xml::Add_Text_Element(root, "IP_Address_Dev", o.address);
    xml::Add_Text_Element(root, "Application_Port", "10000");
    xml::Add_Text_Element(root, "Boot_Port", "2008");
    xml::Add_Text_Element(root, "Boot_Port_Sec", "2007");
    xml::Add_Text_Element(root, "Address_Protection", "0x78000");
    pugi::xml_node protections = root.append_child("Protections");
    xml::Add_Text_Element(protections, "Protection", Protection_Value);

    pugi::xml_node operations = root.append_child("Operations");
    // Only the last operation of the job sends the device back to its
    // application: the firmware one when no configuration follows it.
    if (o.firmware) {
        Add_Operation(operations, {Native_File(master_dir, "/Sim40815.sim"), "0x8000", "1", o.read_firmware, "1",
                                   "0x78100", !o.configuration});
    }
    if (o.configuration) {
        Add_Operation(operations, {QDir::toNativeSeparators(active.Bank1), "0x68000", "2", o.read_configuration,
                                   "0", "0x50100", false});
        Add_Operation(operations, {QDir::toNativeSeparators(active.Bank2), "0x58000", "2", o.read_configuration,
                                   "0", "0x50100", true});
    }
    return xml::To_Bytes(*doc);
}

Status Write_Update_Job(const Update_Job_Options& o, const QString& job_dir, const QString& master_dir,
                        const Configuration_Paths& active) {
    return Save_File_Atomic(QDir(job_dir).filePath(Update_Job_File_Name),
                            Build_Update_Job(o, master_dir, active));
}

}  // namespace kt
