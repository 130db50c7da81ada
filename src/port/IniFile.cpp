#include "port/IniFile.h"

namespace port {

IniFile::IniFile(QString path) : m_path(std::move(path))
{
}
QString IniFile::readString(const QString&, const QString&, const QString& defaultValue) const
{
    return defaultValue;
}
int IniFile::readInteger(const QString&, const QString&, int defaultValue) const
{
    return defaultValue;
}
bool IniFile::readBool(const QString&, const QString&, bool defaultValue) const
{
    return defaultValue;
}
void IniFile::writeString(const QString&, const QString&, const QString&)
{
}
void IniFile::writeInteger(const QString&, const QString&, int)
{
}
void IniFile::writeBool(const QString&, const QString&, bool)
{
}
bool IniFile::sectionExists(const QString&) const
{
    return false;
}
bool IniFile::valueExists(const QString&, const QString&) const
{
    return false;
}
QStringList IniFile::readSection(const QString&) const
{
    return {};
}
QStringList IniFile::readSections() const
{
    return {};
}
void IniFile::eraseSection(const QString&)
{
}
void IniFile::deleteKey(const QString&, const QString&)
{
}

} // namespace port
