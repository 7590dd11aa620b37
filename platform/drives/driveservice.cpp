#include "platform/drives/driveservice.h"

#include "platform/drives/linuxdriveservice.h"

namespace zv {

namespace {
DriveService* g_service = nullptr;

DriveService& fallback()
{
    static LinuxDriveService linux;
    return linux;
}
} // namespace

DriveService& drives()
{
    return g_service ? *g_service : fallback();
}

void setDriveService(DriveService* service)
{
    g_service = service;
}

} // namespace zv
