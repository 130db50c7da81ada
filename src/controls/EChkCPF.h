#pragma once

#include "controls/ECheckBase.h"

namespace controls {

// Check digits of a CPF (11 digits), masked ("123.456.789-09") or digits only.
class TEvCheckCPF : public EvCheckBase {
    Q_OBJECT
public:
    explicit TEvCheckCPF(QObject* parent = nullptr) : EvCheckBase(parent) {}

    // Reads nothing of the component: any instance serves any caller.
    static bool IsValid(QStringView text);
    bool check(QStringView text) const override { return IsValid(text); }

    const QString& CPF() const { return number(); }
    void setCPF(const QString& cpf) { setNumber(cpf); }
};

} // namespace controls
