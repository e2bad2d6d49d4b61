#pragma once

#include "core/common/configuration_paths.hpp"
#include "core/common/result.hpp"

#include <QByteArray>
#include <QString>

namespace kt {

// What the Update Device wizard hands over for one update: the device
// address as typed (its four edits joined by dots) and the four option
// check boxes.
struct Update_Job_Options {
    QString address;
    bool firmware = true;
    bool read_firmware = true;
    bool configuration = true;
    bool read_configuration = true;
};

// The device memory protection byte written into every job.
inline constexpr const char* Protection_Value = "0xA5";

// File name of the job, written into the job folder (Locations::update_job_dir:
// next to the executable in portable use, the workspace in installed use).
inline constexpr const char* Update_Job_File_Name = "Ethernet_Update.xml";

// The update job document read by the external updater: root
// Ethernet_Update, no declaration, no white space, UTF-8.
QByteArray Build_Update_Job(const Update_Job_Options& o, const QString& master_dir,
                            const Configuration_Paths& active);

// Builds the job and writes it atomically as job_dir/Ethernet_Update.xml,
// replacing any earlier job. A failed write comes back as an Error and
// leaves the earlier file whole.
Status Write_Update_Job(const Update_Job_Options& o, const QString& job_dir, const QString& master_dir,
                        const Configuration_Paths& active);

}  // namespace kt
