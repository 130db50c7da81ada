#pragma once

#include "controls/ECheckBase.h"

namespace controls {

// Check digits of a CNPJ (14 digits), masked ("11.222.333/0001-81") or digits only.
class TEvCheckCNPJ : public EvCheckBase {
    Q_OBJECT
public:
    explicit TEvCheckCNPJ(QObject* parent = nullptr) : EvCheckBase(parent) {}

    // Reads nothing of the component: any instance serves any caller.
    static bool IsValid(QStringView text);
    bool check(QStringView text) const override { return IsValid(text); }

    const QString& CNPJ() const { return number(); }
    void setCNPJ(const QString& cnpj) { setNumber(cnpj); }
};

} // namespace controls
