/*
 * Holds the installed drive service with a Linux fallback, and numbers lookup passes per thread:
 * only the outermost scope on a thread sets the pass, and clears it when it ends.
 */
#include "platform/drives/driveservice.h"

#include "platform/drives/linuxdriveservice.h"

#include <atomic>

namespace zv {

namespace {
DriveService* g_service = nullptr;

thread_local int t_scopeDepth = 0;
thread_local quint64 t_pass = 0;
std::atomic<quint64> g_passes{0};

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

DriveLookupScope::DriveLookupScope() : DriveLookupScope(0) {}

DriveLookupScope::DriveLookupScope(quint64 pass)
{
    // A pass of 0 takes the next number from the shared counter, which starts above 0, so 0 means
    // no pass.
    if (t_scopeDepth++ == 0)
        t_pass = pass != 0 ? pass : ++g_passes;
}

DriveLookupScope::~DriveLookupScope()
{
    if (--t_scopeDepth == 0)
        t_pass = 0;
}

quint64 DriveLookupScope::current()
{
    return t_pass;
}

} // namespace zv
