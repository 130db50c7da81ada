#pragma once

#include <QObject>

#include "data/ClientDataSet.h"

namespace core {

// The data module of the court-table settings: CdsVer has no fields of its own and takes
// the structure of the settings packet loaded into it. One instance lives from start-up to
// the end of the program; UI thread only.
class TDMAplic2019 : public QObject {
public:
    explicit TDMAplic2019(QObject* parent = nullptr) : QObject(parent)
    {
        setObjectName(QStringLiteral("DMAplic2019"));
        CdsVer.setName(QStringLiteral("CdsVer"));
    }

    data::ClientDataSet CdsVer;
};

} // namespace core
