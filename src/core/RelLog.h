#pragma once

#include <functional>

#include "report/DataSetPipeline.h"
#include "report/Report.h"

class QWidget;

namespace core {

class TDM;

// The printed generation log: TDM.CdsLog in three nested groups kept together (layout,
// source record, description with its problem and solution) under the client's header
// "ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS". Reads TDM's datasets through pipelines named
// as the data module's ("ppLog", "ppLogo", "ppCliente"); the TDM must outlive it.
class RelLog {
public:
    explicit RelLog(TDM& dm);

    report::Report& relatorio() { return m_relatorio; }
    static report::ReportLayout layoutPadrao();

private:
    report::DataSetPipeline m_log;
    report::DataSetPipeline m_logo;
    report::DataSetPipeline m_cliente;
    report::Report m_relatorio;
};

// Makes TDM::RelLog print: the log report in the modal preview (or in `mostrar`, for tests).
void instalarRelLog(TDM& dm, std::function<void(report::Report&)> mostrar = {});

} // namespace core
