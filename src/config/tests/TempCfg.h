#pragma once

#include "config/AtomicFile.h"

#include <QTemporaryDir>

#include <fstream>
#include <string>

// A cfg.ini of the test's own in a temporary folder.
class TempCfg
{
public:
    explicit TempCfg(const std::string &content = std::string(), bool create = true)
    {
        if (create)
            write(content);
    }

    std::string folder() const { return m_dir.path().toStdString(); }
    std::string path() const { return folder() + "/cfg.ini"; }

    void write(const std::string &content) const
    {
        std::ofstream(path(), std::ios::binary) << content;
    }
    std::string read() const { return readWholeFile(path()).value_or("<missing>"); }

private:
    QTemporaryDir m_dir;
};
