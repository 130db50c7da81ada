/*
 * Checks a typed active-debt write-off step by step and answers the first failure with its
 * message, dialog kind and the field to focus, or nothing. checarBaixa tests the required fields
 * and the date, then passes to checarLeiEMotivo, where the modality decides whether law, law year
 * and reason must be filled or left empty. Only the law lookup touches the database.
 */
#include "registers/BaixaDividaAtiva.h"

#include <QDate>

#include "registers/FrmLeiManual.h"

namespace registers {

namespace {

bool vazio(const QString& t)
{
    return t.trimmed().isEmpty();
}

// The message is UTF-8 text with accents; the focus is a plain column name read as Latin-1.
FalhaBaixa aviso(const char* texto, const char* foco)
{
    return {QString::fromUtf8(texto), TipoMensagem::AvisoDialogo, QString::fromLatin1(foco)};
}

} // namespace

bool modalidadeComLei(const QString& modalidade)
{
    const QString m = modalidade.trimmed();
    // Trimmed exact match: " 2 " counts, "02" does not.
    return m == u"1" || m == u"2" || m == u"3";
}

bool modalidadeComMotivo(const QString& modalidade)
{
    return modalidadeComLei(modalidade) || modalidade.trimmed() == u"7";
}

std::optional<FalhaBaixa> checarLeiEMotivo(core::TDM& dm, const QString& modalidade, const QString& lei,
                                           const QString& anoLei, const QString& motivo)
{
    // Outside 1..3 both law fields must be blank; inside, both are required and the pair must
    // exist in the law register, a failure shown as an error rather than a warning.
    if (!modalidadeComLei(modalidade)) {
        if (!vazio(lei))
            return aviso(
                "Campo Lei não deve ser preenchido quando as Modalidade da Baixa for diferente de 1, "
                "2 e 3!!!",
                "LEI_NUMERO");
        if (!vazio(anoLei))
            return aviso("Campo Ano Lei não deve ser preenchido quando as Modalidade da Baixa for diferente "
                         "de 1, 2 e 3!!!",
                         "ANOLEI");
    } else {
        if (vazio(lei))
            return aviso("Campo Lei Obrigatório!!!", "LEI_NUMERO");
        if (vazio(anoLei))
            return aviso("Campo Ano Lei Obrigatório!!!", "ANOLEI");
        if (!leiExiste(dm, lei, anoLei))
            return FalhaBaixa{QStringLiteral("Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!"),
                              TipoMensagem::ErroDialogo, QStringLiteral("LEI_NUMERO")};
    }
    // Example: modality "7" takes no law but requires a reason; modality "4" refuses both.
    if (!modalidadeComMotivo(modalidade) && !vazio(motivo))
        return aviso("Campo Motivo não deve ser preenchido quando a Modalidade da Baixar for diferente de 1, "
                     "2, 3 e 7!!!",
                     "MOTIVO");
    if (modalidadeComMotivo(modalidade) && vazio(motivo))
        return aviso("Campo Motivo Obrigatório!!!", "MOTIVO");
    return std::nullopt;
}

std::optional<FalhaBaixa> checarBaixa(core::TDM& dm, const BaixaDigitada& b)
{
    // The inscription is checked first, and its failure focuses the Incluir button rather than a
    // column.
    if (vazio(b.codInsc))
        return FalhaBaixa{QStringLiteral("Dados da Inscrição da Divida são Obrigatórios!!!"),
                          TipoMensagem::AvisoDialogo, kFocoIncluirInscricao};
    if (vazio(b.modalidade))
        return aviso("Campo Modalidade Obrigatório!!!", "MODALIDADE");
    if (vazio(b.principal))
        return aviso("Campo Vlr.Principal Obrigatório!!!", "VLRPRINCIPAL");
    if (vazio(b.encargos))
        return aviso("Campo Vlr.Encargos Obrigatório!!!", "VLRENCARGOS");
    // A typed text that is no date would be saved as none: it is refused as an empty date.
    if (dataVazia(b.dataBaixa) || !QDate::fromString(b.dataBaixa, QStringLiteral("dd/MM/yyyy")).isValid())
        return aviso("Campo Data da Baixa Obrigatório!!!", "DTBAIXA");
    return checarLeiEMotivo(dm, b.modalidade, b.lei, b.anoLei, b.motivo);
}

} // namespace registers
