#pragma once

#include <QString>

#include "port/MessageService.h"

namespace core {

// One message box in the program's shape, for the message service.
inline port::Message caixa(const QString& caption, const QString& texto, port::MsgIcon icone,
                           port::MsgButtons botoes = port::MsgButton::Ok,
                           port::MsgButton padrao = port::MsgButton::Ok)
{
    port::Message m;
    m.caption = caption;
    m.text = texto;
    m.icon = icone;
    m.buttons = botoes;
    m.defaultButton = padrao;
    return m;
}

} // namespace core
