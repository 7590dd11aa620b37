#pragma once
// Joining a folder and a name into one path; the one join the platform and the control
// both use, so that a folder given with a trailing "/" never yields "//".

#include <QString>

namespace zv {

// folder + "/" + name; one "/" between them also when the folder ends in one.
inline QString childPath(const QString& folder, const QString& name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

} // namespace zv
