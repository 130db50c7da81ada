/*
 * Holds the fixed catalogue of load types and, for each one, the ordered list of writers, the
 * screen's list of layouts and the flag names built from them. kTipos carries each load's caption,
 * flag prefix and day/month texts, and tipoCarga reaches a row by the enum's integer value, so its
 * rows must follow the enum's order. sequenciaBruta maps a load to its writer array;
 * sequenciaEscritores turns that into entries holding the writer, its layout name and whether it
 * is a marker. layoutsDaTela and nomesDasFlags serve the screen, and pastaDaCarga names a load's
 * output folder. Every table is constexpr and every function returns fresh copies, so callers
 * share no mutable state.
 */
#include "engine/Catalogo.h"

#include <QSet>

namespace engine {

namespace {

// One row per load. tipoCarga reads kTipos[int(indice)], so a row's position must equal its
// enumerator's integer value, and inserting or reordering rows shifts every lookup. texto is the
// exact caption that tipoCargaPorTexto matches. prefixo starts every flag name of the load.
// Planejamento, Inicial, Mensal and EnvioImediato leave the day and month texts empty; the other
// five set both.
constexpr TipoCarga kTipos[] = {
    {.indice = IndiceCarga::Planejamento,
     .texto = u"PEÇAS DE PLANEJAMENTO",
     .prefixo = u"Pla-",
     .diaDaCarga = u"",
     .mesDaCarga = u""},
    {.indice = IndiceCarga::Inicial,
     .texto = u"CARGA INICIAL",
     .prefixo = u"Ini-",
     .diaDaCarga = u"",
     .mesDaCarga = u""},
    {.indice = IndiceCarga::Mensal,
     .texto = u"CARGA MENSAL",
     .prefixo = u"Mes-",
     .diaDaCarga = u"",
     .mesDaCarga = u""},
    {.indice = IndiceCarga::DecretoLegislativo,
     .texto = u"DECRETO LEGISLATIVO",
     .prefixo = u"Dec-",
     .diaDaCarga = u"99",
     .mesDaCarga = u"99"},
    {.indice = IndiceCarga::ContasDeGoverno,
     .texto = u"CARGA ESPECIAL DE CONTAS DE GOVERNO",
     .prefixo = u"Gov-",
     .diaDaCarga = u"99",
     .mesDaCarga = u"20"},
    {.indice = IndiceCarga::EspecialPpa,
     .texto = u"CARGA ESPECIAL DO PPA",
     .prefixo = u"Ppa-",
     .diaDaCarga = u"99",
     .mesDaCarga = u"21"},
    {.indice = IndiceCarga::EspecialLdo,
     .texto = u"CARGA ESPECIAL DA LDO",
     .prefixo = u"Ldo-",
     .diaDaCarga = u"99",
     .mesDaCarga = u"22"},
    {.indice = IndiceCarga::EspecialLoa,
     .texto = u"CARGA ESPECIAL DA LOA",
     .prefixo = u"Loa-",
     .diaDaCarga = u"99",
     .mesDaCarga = u"23"},
    {.indice = IndiceCarga::EnvioImediato,
     .texto = u"CARGA DE ENVIO IMEDIATO",
     .prefixo = u"Ime-",
     .diaDaCarga = u"",
     .mesDaCarga = u""},
};

// Writer sequences: the order is part of the behaviour (child layouts check their keys
// against the files their parents wrote earlier in the same run).
constexpr std::string_view kSequenciaPla[] = {
    "AUTORIZACAO_ABERTURA_CREDITO_PLANEJ",
    "AGENCIA",
    "BANCO_NAO_OFICIAL",
    "DOTACAO",
    "LANCAMENTO_CONTABIL_DIARIO_TCE",
    "LDO",
    "LDO_AMF_META_FISCAL",
    "LDO_AMF_RENUNCIA_REC_AUMEN_DES",
    "LDO_AMF_COMPENSACAO",
    "LDO_ARF_PASSIVO_RISCOS",
    "LEI",
    "LEI_ALTERADA",
    "LOA",
    "LOA_UG_DETALHE",
    "LRF_ESTIMATIVA_IMPACTO",
    "MOVIMENTO_CONTA_CONTABIL_VUVAD_NOVO",
    "ORGAO",
    "ORGAO_TIPO",
    "PPA",
    "PREVISAO_RECEITA",
    "PRODUTO_UNIDADE_MEDIDA",
    "PROGRAMA",
    "PROJETO_ATIVIDADE",
    "TRANSFERENCIA_FINANCEIRA_PRVST",
    "UNIDADE_ORCAMENTARIA",
    "PLANO_ESTRATEGICO_PPA",
    "PLANO_ESTRATEGICO_INICIATIVA",
    "PLANO_ESTRATEGICO_META",
    "PLANO_ESTRATEGICO_OBJETIVO",
    "PLANO_ESTRAT_OBJET_ORGAO",
    "INICIATIVA_PROJETO_ATIVIDADE",
    "PROGRAMA_CATEGORIA_ECONOMICA",
    "PLANO_ESTRATEGICO_INDICADOR",
    "PLANO_ESTRAT_INDIC_INIC",
    "DOCUMENTO_DIVERSO",
};

// Write order of the initial load. It holds the writer names MOVIMENTO_CONTA_CONTABIL_VUVAD_NOVO,
// which layoutDoEscritor renames, and LEI_ALTERACAO_PCCS, which kMarcadores lists. kTelaIni is a
// separate list and is not built from this one.
constexpr std::string_view kSequenciaIni[] = {
    "ALMOXARIFADO",
    "BENS_IMOVEIS",
    "BENS_MOVEIS",
    "COMODATO_BENS",
    "CONCILIACAO_BANCARIA",
    "CONTRATO_EMPENHO",
    "CONVENIO",
    "CONTRATO_FISCAL",
    "DIVIDA_PUBLICA",
    "DIVIDA_PUBLICA_SALDO",
    "EXECUCAO_DIV_ATIVA_NAO_TRIBUT",
    "EXECUCAO_DIV_ATIVA_TRIBUTARIA",
    "INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
    "INSCRICAO_DIV_ATIVA_TRIBUT",
    "INSCRICAO_RESTO_PAGAR",
    "ITEM_COMODATO_BENS_IMOVEIS",
    "ITEM_COMODATO_BENS_MOVEIS",
    "LANCAMENTO_CONTABIL_DIARIO_TCE",
    "LEI_ALTERACAO_PCCS",
    "MOVIMENTO_BANCO",
    "MOVIMENTO_CAIXA",
    "MOVIMENTO_CONTA_CONTABIL_VUVAD_NOVO",
    "MOVIMENTO_MATERIAL",
    "ORGAO",
    "PESSOAL_CONTRATO_EFETIVADO",
    "RPPS_DESPESAS_ADMINISTRATIVAS",
    "RPPS_INVESTIMENTO_DOCUMENTO",
    "RPPS_INVESTIMENTO_RENTABILIDAD",
    "RPPS_INVESTIMENTO_RENTABTOTAL",
    "RPPS_POLITICA_ANUAL_INVEST",
    "RPPS_RESPONSAVEL_INVESTIMENTO",
    "RPPS_TITULOS_PUBLICOS",
    "RPPS_TITULOS_PUBL_DOCUMENTO",
    "RPPS_TITULOS_PUBL_MOVIMENTACAO",
    "UNIDADE_ORCAMENTARIA",
    "VEICULO",
};

// Write order of the monthly load. It is mostly alphabetical, but EMPENHO sits ahead of
// BENS_IMOVEIS, so moving any entry changes which files already exist when a later writer runs.
// Every name in kMarcadores occurs here, so each monthly run yields entries with marcador set.
constexpr std::string_view kSequenciaMes[] = {
    "ADIANTAMENTO",
    "AGENCIA",
    "ALMOXARIFADO",
    "ALTERACAO_LDO",
    "ALTERACAO_LOA",
    "ALTERACAO_PPA",
    "ANULACAO_EMPENHO",
    "ANULACAO_ESTORNO_DESC_LIQ_PAGO",
    "ANULACAO_ESTORNO_DESC_LIQUIDAD",
    "ANULACAO_ESTORNO_DIARIA",
    "ANULACAO_ESTORNO_REC_ARREC_BCO",
    "ANULACAO_ESTORNO_REC_ARREC_OTR",
    "ANULACAO_LIQUIDACAO_EMPENHO",
    "ANULACAO_PAGAMENTO_EMPENHO",
    "ATO_PESSOAL",
    "AUTORIZACAO_ABERTURA_CREDITO",
    "BAIXA_BENS_IMOVEIS",
    "BAIXA_BENS_MOVEIS",
    "BAIXA_CAUCAO_CONTRATO",
    "BAIXA_DIV_ATIVA_NAO_TRIBUT",
    "BAIXA_DIV_ATIVA_TRIBUT",
    "BANCO_NAO_OFICIAL",
    "EMPENHO",
    "BENS_IMOVEIS",
    "BENS_IMOVEIS_EMPENHO",
    "BENS_MOVEIS",
    "BENS_MOVEIS_EMPENHO",
    "BILHETE_PASSAGEM",
    "CADASTRO_GERAL",
    "CADASTRO_GERAL_SOCIO",
    "CAUCAO_CONTRATO",
    "COMISSAO_INV_BENS_MOVEIS",
    "COMISSAO_REAVALIACAO_BENS",
    "COMODATO_BENS",
    "CONCILIACAO_BANCARIA",
    "CONSELHO_MUNICIPAL",
    "CONSORCIO_MUNICIPIOS_FIM",
    "CONSORCIO_MUNICIPIOS_INICIO",
    "CONTA_BANCARIA",
    "CONTA_BANCARIA_INATIVA",
    "CONTA_BANCARIA_INAT_DOCUMENTO",
    "CONTRATADO",
    "CONTRATADO_CERTIDAO",
    "CONTRATO",
    "CONTRATO_APOSTILAMENTO",
    "CONTRATO_DOTACAO",
    "CONTRATO_EMPENHO",
    "CONTRATO_FISCAL",
    "CONTROLE_INTERNO_NORMAS",
    "CONTROLE_INTERNO_PLANO",
    "CONTROLE_INTERNO_SCI",
    "CONVENIO",
    "DECRETO",
    "DEPRECIACAO_BENS_IMOVEIS",
    "DEPRECIACAO_BENS_MOVEIS",
    "DESCONTO_LIQUIDADO",
    "DESCONTO_LIQUIDADO_PAGO",
    "DEVOLUCAO_ADIANTAMENTO",
    "DIARIA",
    "DIVIDA_PUBLICA",
    "DOTACAO",
    "EMPENHO_OBRA_PROJETO",
    "EMPENHO_SUBFUNCAO",
    "EXECUCAO_DIV_ATIVA_NAO_TRIBUT",
    "EXECUCAO_DIV_ATIVA_TRIBUTARIA",
    "FORNECEDOR_SANCAO",
    "INICIATIVA_PROJETO_ATIVIDADE",
    "INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
    "INSCRICAO_DIV_ATIVA_TRIBUT",
    "INSCRICAO_RESTO_PAGAR",
    "INVENTARIO_BENS_MOVEIS",
    "ITEM_COMODATO_BENS_IMOVEIS",
    "ITEM_COMODATO_BENS_MOVEIS",
    "ITEM_DEPRECIACAO_BENS_IMOVEIS",
    "ITEM_DEPRECIACAO_BENS_MOVEIS",
    "ITEM_LIQUIDACAO_EMPENHO",
    "ITEM_LIQUIDACAO_PROC_LICIT",
    "ITEM_REAVALIACAO_BENS_IMOVEIS",
    "ITEM_REAVALIACAO_BENS_MOVEIS",
    "ITEM_RESTO_PAGAR_NAO_PROCESSAD",
    "LANCAMENTO_CONTABIL_DIARIO_TCE",
    "LDO",
    "LEI",
    "LEI_ALTERACAO_PCCS",
    "LEI_ALTERADA",
    "LIQUIDACAO_EMPENHO",
    "LOA",
    "LRF_CRONOGRAMA_DESEMBOLSO",
    "LRF_ESTIMATIVA_IMPACTO",
    "LRF_META_ARRECADACAO",
    "MEMBRO_COM_INV_BENS_MOVEIS",
    "MEMBRO_COMISSAO_REAVALIAC_BENS",
    "MEMBRO_CONSELHO_MUNICIPAL",
    "MEMBRO_INVENTARIO_BENS_MOVEIS",
    "MOVIMENTO_BANCO",
    "MOVIMENTO_CAIXA",
    "MOVIMENTO_CONTA_CONTABIL_VUVAD_NOVO",
    "MOVIMENTO_DIVIDA_PUBLICA",
    "MOVIMENTO_MATERIAL",
    "MOVIMENTO_MATERIAL_REQUISICAO",
    "MOVIMENTO_RESTO_PAGAR",
    "NOTA_EXPLICATIVA",
    "NOTA_FISCAL",
    "ORGAO",
    "ORGAO_TIPO",
    "PAGAMENTO_EMPENHO",
    "PAGAMENTO_EMPENHO_DOCUMENTO",
    "PAGAMENTO_EMPENHO_LIQUIDACAO",
    "PARALISACAO_RESCISAO_CONTRATO",
    "PARTICIPANTE_CONVENIO",
    "PARTICIPANTE_CONVENIO_CERTIDAO",
    "PESSOAL_CONTRATO_EFETIVADO",
    "PPA",
    "PPA_EXECUCAO",
    "PRESTACAO_CONTAS_ADIANT_DOC",
    "PRESTACAO_CONTAS_ADIANTAMENTO",
    "PRESTACAO_CONTAS_CONVENIO",
    "PRESTACAO_CONTAS_DIARIA",
    "PREVIDENCIA_BENEFICIO",
    "PREVIDENCIA_CONTRIBUICAO",
    "PREVIDENCIA_FOLHA_SEGURADO",
    "PREVIDENCIA_ORIGEM_RECURSO",
    "PREVIDENCIA_SEGURADO_CONTRIB",
    "PREVISAO_RECEITA",
    "PROCESSO_LICITATORIO_LIMITES",
    "PRODUTO_UNIDADE_MEDIDA",
    "PROGRAMA",
    "PROJETO_ATIVIDADE",
    "PUBLICACAO_CONTRATO",
    "PUBLICACAO_CONVENIO",
    "REAVALIACAO_BENS",
    "RECEITA_ARRECADADA_BCO",
    "RECEITA_ARRECADADA_OUTROS",
    "RECEITA_RESSARCIMENTO",
    "RECIBO_PAGTO_EVENTUAL",
    "REMUNERACAO_RESPONSAVEL",
    "RENUNCIA_RECEITA",
    "RESCISAO_CONTRATO_PTEMPORARIO",
    "RESCISAO_CONVENIO",
    "RESPONSAVEL",
    "RESPONSAVEL_PERIODO_ATIVIDADE",
    "RESPONSAVEL_SALDO_DIVIDA",
    "REUNIAO_CONSELHO_MUNICIPAL",
    "SALDO_CONTA_CONTABIL_VUVAD",
    "SEGURO_OBRIGATORIO_VEICULO",
    "SOLICITACAO",
    "TITULO",
    "TOMADA_CONTAS_ESPECIAL_FIM",
    "TOMADA_CONTAS_ESPECIAL_INICIO",
    "TRANSFERENCIA_BANCARIA",
    "TRANSFERENCIA_FINANCEIRA_RLZD",
    "UG_DESPESA",
    "UG_RECEITA",
    "USO_MENSAL_VEICULO",
    "UNIDADE_ORCAMENTARIA",
    "VEICULO",
    "PLANO_ESTRAT_META_ACOMPANHAM",
    "PLANO_ESTRAT_OBJET_ACOMPANHAM",
    "PLANO_ESTRAT_INDIC_ACOMPANHAM",
    "CONTRATO_ACOMPANHAMENTO",
    "CONSIGNACAO",
    "RPPS_APORTE_PERIODICO",
    "RPPS_ATUARIAL_PROV_MATEMATICA",
    "RPPS_CONTRIB_DEBITO_ANTERIORES",
    "RPPS_CONTRIB_PREVID_DEVIDO",
    "RPPS_CONTRIB_PREVID_PAGO",
    "RPPS_INVESTIMENTO",
    "RPPS_INVESTIMENTO_DOCUMENTO",
    "RPPS_INVESTIMENTO_MOVIMENTACAO",
    "RPPS_PARCELAMENTO",
    "RPPS_PARCELAMENTO_MOVIMENTACAO",
    "RPPS_PLANO_AMORTIZACAO",
    "RPPS_POLITICA_ANUAL_INVEST",
    "RPPS_REL_AVALIACAO_INVEST",
    "RPPS_RESERVAS_CONSTITUIDAS",
    "RPPS_RESPONSAVEL_INVESTIMENTO",
    "RPPS_RESULTADO_ATUARIAL",
    "RPPS_TITULOS_PUBL_CUSTODIANTE",
    "RPPS_TITULOS_PUBL_DOCUMENTO",
    "RPPS_TITULOS_PUBL_MOVIMENTACAO",
    "RPPS_TITULOS_PUBLICOS",
    "DOCUMENTO_DIVERSO",
    "DOCUMENTO_DIVERSO_PUBLICACAO",
};

// Write order of the immediate-dispatch load, which is not alphabetical. PROCESSO_LICITATORIO
// comes before its DOTACAO and SITUACAO entries, and PROC_LICIT_LOTE comes before its cancellation
// and homologation entries. kTelaIme holds the same 27 names in a different order.
constexpr std::string_view kSequenciaIme[] = {
    "CADASTRO_GERAL",
    "CADASTRO_GERAL_SOCIO",
    "COMISSAO_PROC_LICIT",
    "PROCESSO_LICITATORIO",
    "PROCESSO_LICITATORIO_DOTACAO",
    "PROCESSO_LICITATORIO_SITUACAO",
    "ITEM_PROC_LICIT_ADESAO",
    "PROC_LICIT_ABERTURA_RETIFIC",
    "PROC_LICIT_ATA_REGISTRO_PRECO",
    "PROC_LICIT_ATA_REG_PRECO_ITEM",
    "PARTICIP_ATA_REG_PRECO_ITEM",
    "PROC_LICIT_ORGAO_DEMANDANTE",
    "PROCESSO_LICITATORIO_DOCUMENTO",
    "CONVIDADO_PROC_LICIT",
    "PROC_LICIT_LOTE",
    "CANCELAMENTO_PROC_LICIT_LOTE",
    "ITEM_PROC_LICIT",
    "ITEM_PROC_LICIT_SITUACAO",
    "CANCELAMENTO_ITEM_PROC_LICIT",
    "MEMBRO_COMISSAO_PROC_LICIT",
    "PARTICIPANTE_PROC_LICIT",
    "PARTICIPANTE_PROC_LICIT_CERTID",
    "PARTICIPACAO_PROC_LICIT_ITEM",
    "PARTICIPACAO_PROC_LICIT_LOTE",
    "PROC_LICIT_LOTE_ITEM_HOMOLOG",
    "SUBCONTRATACAO_PROC_LICIT",
    "DOCUMENTO_DIVERSO",
};

// Write order of the government-accounts load. layoutsDaTela returns this same array, so the
// screen order is the write order. DOCUMENTO_DIVERSO is written last.
constexpr std::string_view kSequenciaGov[] = {
    "DEM_BAL_FINANC_DISPENDIO",
    "DEM_BAL_FINANC_INGRESSO",
    "DEM_BAL_ORCAMENT_DESPESA",
    "DEM_BAL_ORCAMENT_EXECRPLIQUID",
    "DEM_BAL_ORCAMENT_EXECUCAORPNP",
    "DEM_BAL_ORCAMENT_RECEITA",
    "DEM_BAL_ORCAMENT_SALDOEXERCANT",
    "DEM_BAL_PATRIMONIAL_ATIVFINPER",
    "DEM_BAL_PATRIMONIAL_ATIVO",
    "DEM_BAL_PATRIMONIAL_CTACOMPENS",
    "DEM_BAL_PATRIMONIAL_DETSUPDEF",
    "DEM_BAL_PATRIMONIAL_PASSFINPER",
    "DEM_BAL_PATRIMONIAL_PASSIVOPL",
    "DEM_BAL_PATRIMONIAL_SALDO",
    "DEM_BAL_PATRIMONIAL_SUPERDEFIC",
    "DEM_FLUXO_CXA_DESEMBATIVFINANC",
    "DEM_FLUXO_CXA_DESEMBATIVINVEST",
    "DEM_FLUXO_CXA_DESEMBOLSO",
    "DEM_FLUXO_CXA_GERLIQCXAEQCXA",
    "DEM_FLUXO_CXA_INGRATIVFINANC",
    "DEM_FLUXO_CXA_INGRATIVINVEST",
    "DEM_FLUXO_CXA_INGRESSOS",
    "DEM_FLUXO_CXA_LIQATIVFINANC",
    "DEM_FLUXO_CXA_LIQATIVINVEST",
    "DEM_FLUXO_CXA_LIQATIVOPER",
    "DEM_FLUXO_CXA_SALDOCXAEQCXA",
    "DEM_VP_AUMENTATIVAS",
    "DEM_VP_DIMINUTIVAS",
    "DEM_VP_RESULTADO_PATRIMONIAL",
    "DOCUMENTO_DIVERSO",
};

// Shared by the PPA, LDO and LOA special loads. Their writer lists are identical, and their flags
// differ only in the prefix.
constexpr std::string_view kSequenciaEspecial[] = {
    "DOCUMENTO_DIVERSO",
};

// The legislative-decree load writes one file. layoutsDaTela also uses this array as that load's
// screen list.
constexpr std::string_view kSequenciaDec[] = {
    "DECRETO_LEGISLATIVO",
};

// sequenciaEscritores sets marcador on any writer whose name is in this list, whichever load it
// belongs to. The match is by exact writer name, not by layout name.
constexpr std::string_view kMarcadores[] = {
    "ATO_PESSOAL",
    "BAIXA_CAUCAO_CONTRATO",
    "CAUCAO_CONTRATO",
    "LEI_ALTERACAO_PCCS",
    "NOTA_EXPLICATIVA",
    "PREVIDENCIA_SEGURADO_CONTRIB",
    "RENUNCIA_RECEITA",
    "RESCISAO_CONTRATO_PTEMPORARIO",
    "TITULO",
    "TOMADA_CONTAS_ESPECIAL_FIM",
    "TOMADA_CONTAS_ESPECIAL_INICIO",
};

// Screen lists are named by layout, not by writer. Here AUTORIZACAO_ABERTURA_CREDITO and
// MOVIMENTO_CONTA_CONTABIL_VUVAD stand for the writers ending in _PLANEJ and _NOVO, matching what
// layoutDoEscritor returns. The order is the screen's, not the write order.
constexpr std::string_view kTelaPla[] = {
    "AUTORIZACAO_ABERTURA_CREDITO",
    "AGENCIA",
    "BANCO_NAO_OFICIAL",
    "DOCUMENTO_DIVERSO",
    "DOTACAO",
    "INICIATIVA_PROJETO_ATIVIDADE",
    "LANCAMENTO_CONTABIL_DIARIO_TCE",
    "LDO",
    "LDO_AMF_COMPENSACAO",
    "LDO_AMF_META_FISCAL",
    "LDO_AMF_RENUNCIA_REC_AUMEN_DES",
    "LDO_ARF_PASSIVO_RISCOS",
    "LEI",
    "LEI_ALTERADA",
    "LOA",
    "LOA_UG_DETALHE",
    "LRF_ESTIMATIVA_IMPACTO",
    "MOVIMENTO_CONTA_CONTABIL_VUVAD",
    "ORGAO",
    "ORGAO_TIPO",
    "PLANO_ESTRAT_INDIC_INIC",
    "PLANO_ESTRAT_OBJET_ORGAO",
    "PLANO_ESTRATEGICO_INDICADOR",
    "PLANO_ESTRATEGICO_INICIATIVA",
    "PLANO_ESTRATEGICO_META",
    "PLANO_ESTRATEGICO_OBJETIVO",
    "PLANO_ESTRATEGICO_PPA",
    "PPA",
    "PREVISAO_RECEITA",
    "PRODUTO_UNIDADE_MEDIDA",
    "PROGRAMA",
    "PROGRAMA_CATEGORIA_ECONOMICA",
    "PROJETO_ATIVIDADE",
    "TRANSFERENCIA_FINANCEIRA_PRVST",
    "UNIDADE_ORCAMENTARIA",
};

// Initial-load screen list, by layout name. nomesDasFlags prefixes each entry with "Ini-".
constexpr std::string_view kTelaIni[] = {
    "ALMOXARIFADO",
    "BENS_IMOVEIS",
    "BENS_MOVEIS",
    "COMODATO_BENS",
    "CONCILIACAO_BANCARIA",
    "CONTRATO_FISCAL",
    "CONTRATO_EMPENHO",
    "CONVENIO",
    "DECRETO_LEGISLATIVO",
    "DIVIDA_PUBLICA",
    "DIVIDA_PUBLICA_SALDO",
    "EXECUCAO_DIV_ATIVA_NAO_TRIBUT",
    "EXECUCAO_DIV_ATIVA_TRIBUTARIA",
    "INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
    "INSCRICAO_DIV_ATIVA_TRIBUT",
    "INSCRICAO_RESTO_PAGAR",
    "ITEM_COMODATO_BENS_IMOVEIS",
    "ITEM_COMODATO_BENS_MOVEIS",
    "LANCAMENTO_CONTABIL_DIARIO_TCE",
    "LEI_ALTERACAO_PCCS",
    "MOVIMENTO_BANCO",
    "MOVIMENTO_CAIXA",
    "MOVIMENTO_CONTA_CONTABIL_VUVAD",
    "MOVIMENTO_MATERIAL",
    "ORGAO",
    "PESSOAL_CONTRATO_EFETIVADO",
    "RPPS_DESPESAS_ADMINISTRATIVAS",
    "RPPS_INVESTIMENTO",
    "RPPS_INVESTIMENTO_DOCUMENTO",
    "RPPS_INVESTIMENTO_RENTABILIDAD",
    "RPPS_INVESTIMENTO_RENTABTOTAL",
    "RPPS_POLITICA_ANUAL_INVEST",
    "RPPS_RESPONSAVEL_INVESTIMENTO",
    "RPPS_TITULOS_PUBLICOS",
    "RPPS_TITULOS_PUBL_DOCUMENTO",
    "RPPS_TITULOS_PUBL_MOVIMENTACAO",
    "UNIDADE_ORCAMENTARIA",
    "VEICULO",
};

// First half of the monthly screen list. layoutsDaTela appends kTelaMes2 after it, so together
// they form one list in this order.
constexpr std::string_view kTelaMes1[] = {
    "ADIANTAMENTO",
    "AGENCIA",
    "ALMOXARIFADO",
    "ALTERACAO_LDO",
    "ALTERACAO_LOA",
    "ALTERACAO_PPA",
    "ANULACAO_EMPENHO",
    "ANULACAO_ESTORNO_DESC_LIQ_PAGO",
    "ANULACAO_ESTORNO_DESC_LIQUIDAD",
    "ANULACAO_ESTORNO_DIARIA",
    "ANULACAO_ESTORNO_REC_ARREC_BCO",
    "ANULACAO_ESTORNO_REC_ARREC_OTR",
    "ANULACAO_LIQUIDACAO_EMPENHO",
    "ANULACAO_PAGAMENTO_EMPENHO",
    "ATO_PESSOAL",
    "AUTORIZACAO_ABERTURA_CREDITO",
    "BAIXA_BENS_IMOVEIS",
    "BAIXA_BENS_MOVEIS",
    "BAIXA_CAUCAO_CONTRATO",
    "BAIXA_DIV_ATIVA_NAO_TRIBUT",
    "BAIXA_DIV_ATIVA_TRIBUT",
    "BANCO_NAO_OFICIAL",
    "BENS_IMOVEIS",
    "BENS_IMOVEIS_EMPENHO",
    "BENS_MOVEIS",
    "BENS_MOVEIS_EMPENHO",
    "BILHETE_PASSAGEM",
    "CADASTRO_GERAL",
    "CADASTRO_GERAL_SOCIO",
    "CAUCAO_CONTRATO",
    "COMISSAO_INV_BENS_MOVEIS",
    "COMISSAO_REAVALIACAO_BENS",
    "COMODATO_BENS",
    "CONCILIACAO_BANCARIA",
    "CONSELHO_MUNICIPAL",
    "CONSIGNACAO",
    "CONSORCIO_MUNICIPIOS_FIM",
    "CONSORCIO_MUNICIPIOS_INICIO",
    "CONTA_BANCARIA",
    "CONTA_BANCARIA_INATIVA",
    "CONTA_BANCARIA_INAT_DOCUMENTO",
    "CONTRATADO",
    "CONTRATADO_CERTIDAO",
    "CONTRATO",
    "CONTRATO_ACOMPANHAMENTO",
    "CONTRATO_APOSTILAMENTO",
    "CONTRATO_DOTACAO",
    "CONTRATO_FISCAL",
    "CONTRATO_EMPENHO",
    "CONTROLE_INTERNO_NORMAS",
    "CONTROLE_INTERNO_PLANO",
    "CONTROLE_INTERNO_SCI",
    "CONVENIO",
    "DECRETO",
    "DEPRECIACAO_BENS_IMOVEIS",
    "DEPRECIACAO_BENS_MOVEIS",
    "DESCONTO_LIQUIDADO",
    "DESCONTO_LIQUIDADO_PAGO",
    "DEVOLUCAO_ADIANTAMENTO",
    "DIARIA",
    "DIVIDA_PUBLICA",
    "DOCUMENTO_DIVERSO",
    "DOCUMENTO_DIVERSO_PUBLICACAO",
    "DOTACAO",
    "EMPENHO",
    "EMPENHO_OBRA_PROJETO",
    "EMPENHO_SUBFUNCAO",
    "EXECUCAO_DIV_ATIVA_NAO_TRIBUT",
    "EXECUCAO_DIV_ATIVA_TRIBUTARIA",
    "FORNECEDOR_SANCAO",
    "INICIATIVA_PROJETO_ATIVIDADE",
    "INSCRICAO_DIV_ATIVA_NAO_TRIBUT",
    "INSCRICAO_DIV_ATIVA_TRIBUT",
    "INSCRICAO_RESTO_PAGAR",
    "INVENTARIO_BENS_MOVEIS",
    "ITEM_COMODATO_BENS_IMOVEIS",
    "ITEM_COMODATO_BENS_MOVEIS",
    "ITEM_DEPRECIACAO_BENS_IMOVEIS",
    "ITEM_DEPRECIACAO_BENS_MOVEIS",
    "ITEM_LIQUIDACAO_EMPENHO",
    "ITEM_LIQUIDACAO_PROC_LICIT",
    "ITEM_REAVALIACAO_BENS_IMOVEIS",
    "ITEM_REAVALIACAO_BENS_MOVEIS",
    "ITEM_RESTO_PAGAR_NAO_PROCESSAD",
    "LANCAMENTO_CONTABIL_DIARIO_TCE",
    "LDO",
    "LEI",
    "LEI_ALTERACAO_PCCS",
    "LEI_ALTERADA",
    "LIQUIDACAO_EMPENHO",
    "LOA",
    "LRF_CRONOGRAMA_DESEMBOLSO",
    "LRF_ESTIMATIVA_IMPACTO",
};

// Second half of the monthly screen list, placed after kTelaMes1. nomesDasFlags then appends the
// kFlagMensalSemLista flag after both halves.
constexpr std::string_view kTelaMes2[] = {
    "LRF_META_ARRECADACAO",
    "MEMBRO_COM_INV_BENS_MOVEIS",
    "MEMBRO_COMISSAO_REAVALIAC_BENS",
    "MEMBRO_CONSELHO_MUNICIPAL",
    "MEMBRO_INVENTARIO_BENS_MOVEIS",
    "MOVIMENTO_BANCO",
    "MOVIMENTO_CAIXA",
    "MOVIMENTO_CONTA_CONTABIL_VUVAD",
    "MOVIMENTO_DIVIDA_PUBLICA",
    "MOVIMENTO_MATERIAL",
    "MOVIMENTO_MATERIAL_REQUISICAO",
    "MOVIMENTO_RESTO_PAGAR",
    "NOTA_EXPLICATIVA",
    "NOTA_FISCAL",
    "ORGAO",
    "ORGAO_TIPO",
    "PAGAMENTO_EMPENHO",
    "PAGAMENTO_EMPENHO_DOCUMENTO",
    "PAGAMENTO_EMPENHO_LIQUIDACAO",
    "PARALISACAO_RESCISAO_CONTRATO",
    "PARTICIPANTE_CONVENIO",
    "PARTICIPANTE_CONVENIO_CERTIDAO",
    "PESSOAL_CONTRATO_EFETIVADO",
    "PLANO_ESTRAT_INDIC_ACOMPANHAM",
    "PLANO_ESTRAT_META_ACOMPANHAM",
    "PLANO_ESTRAT_OBJET_ACOMPANHAM",
    "PPA",
    "PPA_EXECUCAO",
    "PRESTACAO_CONTAS_ADIANT_DOC",
    "PRESTACAO_CONTAS_ADIANTAMENTO",
    "PRESTACAO_CONTAS_CONVENIO",
    "PRESTACAO_CONTAS_DIARIA",
    "PREVIDENCIA_BENEFICIO",
    "PREVIDENCIA_CONTRIBUICAO",
    "PREVIDENCIA_FOLHA_SEGURADO",
    "PREVIDENCIA_ORIGEM_RECURSO",
    "PREVIDENCIA_SEGURADO_CONTRIB",
    "PREVISAO_RECEITA",
    "PROCESSO_LICITATORIO_LIMITES",
    "PRODUTO_UNIDADE_MEDIDA",
    "PROGRAMA",
    "PROJETO_ATIVIDADE",
    "PUBLICACAO_CONTRATO",
    "PUBLICACAO_CONVENIO",
    "REAVALIACAO_BENS",
    "RECEITA_ARRECADADA_BCO",
    "RECEITA_ARRECADADA_OUTROS",
    "RECEITA_RESSARCIMENTO",
    "RECIBO_PAGTO_EVENTUAL",
    "REMUNERACAO_RESPONSAVEL",
    "RENUNCIA_RECEITA",
    "RESCISAO_CONTRATO_PTEMPORARIO",
    "RESCISAO_CONVENIO",
    "RESPONSAVEL",
    "RESPONSAVEL_PERIODO_ATIVIDADE",
    "RESPONSAVEL_SALDO_DIVIDA",
    "REUNIAO_CONSELHO_MUNICIPAL",
    "RPPS_APORTE_PERIODICO",
    "RPPS_ATUARIAL_PROV_MATEMATICA",
    "RPPS_CONTRIB_DEBITO_ANTERIORES",
    "RPPS_CONTRIB_PREVID_DEVIDO",
    "RPPS_CONTRIB_PREVID_PAGO",
    "RPPS_INVESTIMENTO",
    "RPPS_INVESTIMENTO_DOCUMENTO",
    "RPPS_INVESTIMENTO_MOVIMENTACAO",
    "RPPS_INVESTIMENTO_RENTABTOTAL",
    "RPPS_PARCELAMENTO",
    "RPPS_PARCELAMENTO_MOVIMENTACAO",
    "RPPS_PLANO_AMORTIZACAO",
    "RPPS_POLITICA_ANUAL_INVEST",
    "RPPS_REL_AVALIACAO_INVEST",
    "RPPS_RESERVAS_CONSTITUIDAS",
    "RPPS_RESPONSAVEL_INVESTIMENTO",
    "RPPS_RESULTADO_ATUARIAL",
    "RPPS_TITULOS_PUBL_CUSTODIANTE",
    "RPPS_TITULOS_PUBL_DOCUMENTO",
    "RPPS_TITULOS_PUBL_MOVIMENTACAO",
    "RPPS_TITULOS_PUBLICOS",
    "SALDO_CONTA_CONTABIL_VUVAD",
    "SEGURO_OBRIGATORIO_VEICULO",
    "SOLICITACAO",
    "TITULO",
    "TOMADA_CONTAS_ESPECIAL_FIM",
    "TOMADA_CONTAS_ESPECIAL_INICIO",
    "TRANSFERENCIA_BANCARIA",
    "TRANSFERENCIA_FINANCEIRA_RLZD",
    "UG_DESPESA",
    "UG_RECEITA",
    "UNIDADE_ORCAMENTARIA",
    "USO_MENSAL_VEICULO",
    "VEICULO",
};

// Immediate-dispatch screen list. It holds the same names as kSequenciaIme but in the screen's
// order, which is not the write order.
constexpr std::string_view kTelaIme[] = {
    "CADASTRO_GERAL",
    "CADASTRO_GERAL_SOCIO",
    "CANCELAMENTO_ITEM_PROC_LICIT",
    "CANCELAMENTO_PROC_LICIT_LOTE",
    "COMISSAO_PROC_LICIT",
    "CONVIDADO_PROC_LICIT",
    "DOCUMENTO_DIVERSO",
    "ITEM_PROC_LICIT",
    "ITEM_PROC_LICIT_SITUACAO",
    "MEMBRO_COMISSAO_PROC_LICIT",
    "PARTICIPACAO_PROC_LICIT_ITEM",
    "PARTICIPACAO_PROC_LICIT_LOTE",
    "PARTICIPANTE_PROC_LICIT",
    "PARTICIPANTE_PROC_LICIT_CERTID",
    "PROC_LICIT_ABERTURA_RETIFIC",
    "PROC_LICIT_ATA_REG_PRECO_ITEM",
    "PARTICIP_ATA_REG_PRECO_ITEM",
    "PROC_LICIT_ATA_REGISTRO_PRECO",
    "PROC_LICIT_ORGAO_DEMANDANTE",
    "PROC_LICIT_LOTE",
    "PROC_LICIT_LOTE_ITEM_HOMOLOG",
    "PROCESSO_LICITATORIO",
    "PROCESSO_LICITATORIO_DOCUMENTO",
    "PROCESSO_LICITATORIO_DOTACAO",
    "PROCESSO_LICITATORIO_SITUACAO",
    "ITEM_PROC_LICIT_ADESAO",
    "SUBCONTRATACAO_PROC_LICIT",
};

// Monthly flag that no screen list names, so no run sets it.
constexpr std::string_view kFlagMensalSemLista = "RPPS_DESPESAS_ADMINISTRATIVAS";

// Builds a QString from a UTF-16 table literal, using the view's explicit size. No terminator is
// needed, and an empty view gives an empty string.
QString texto(std::u16string_view v)
{
    return QString::fromUtf16(v.data(), qsizetype(v.size()));
}

// Converts an ASCII name table into a QStringList, keeping the order. Latin-1 decoding leaves
// every ASCII byte unchanged, and the reserve avoids regrowth on lists like the monthly one.
QStringList nomes(std::span<const std::string_view> lista)
{
    QStringList result;
    result.reserve(qsizetype(lista.size()));
    for (std::string_view n : lista)
        result.append(QString::fromLatin1(n.data(), qsizetype(n.size())));
    return result;
}

// Maps each load to its writer array. The three special loads share kSequenciaEspecial. The
// trailing empty span is reached only by a value outside the enumerators listed in the switch.
std::span<const std::string_view> sequenciaBruta(IndiceCarga indice)
{
    switch (indice) {
    case IndiceCarga::Planejamento:
        return kSequenciaPla;
    case IndiceCarga::Inicial:
        return kSequenciaIni;
    case IndiceCarga::Mensal:
        return kSequenciaMes;
    case IndiceCarga::DecretoLegislativo:
        return kSequenciaDec;
    case IndiceCarga::ContasDeGoverno:
        return kSequenciaGov;
    case IndiceCarga::EspecialPpa:
    case IndiceCarga::EspecialLdo:
    case IndiceCarga::EspecialLoa:
        return kSequenciaEspecial;
    case IndiceCarga::EnvioImediato:
        return kSequenciaIme;
    }
    return {};
}

} // namespace

// All nine load types, in kTipos order, which is the enum's order.
std::span<const TipoCarga> tiposCarga()
{
    return kTipos;
}

// Expects an enumerator that has a row in kTipos. The lookup is a plain array index with no range
// check.
const TipoCarga& tipoCarga(IndiceCarga indice)
{
    return kTipos[int(indice)];
}

// Compares the whole caption exactly and case-sensitively with each row's texto. It returns a
// pointer into the static table, which stays valid, or null when no caption matches.
const TipoCarga* tipoCargaPorTexto(const QString& textoCarga)
{
    for (const TipoCarga& t : kTipos) {
        if (textoCarga == texto(t.texto))
            return &t;
    }
    return nullptr;
}

// Gives the flag prefix for a caption: "CARGA MENSAL" gives "Mes-", and an unknown caption gives
// an empty string.
QString prefixoCarga(const QString& textoCarga)
{
    const TipoCarga* t = tipoCargaPorTexto(textoCarga);
    return t ? texto(t->prefixo) : QString();
}

// Two writers write to a layout of another name: AUTORIZACAO_ABERTURA_CREDITO_PLANEJ maps to
// AUTORIZACAO_ABERTURA_CREDITO, and MOVIMENTO_CONTA_CONTABIL_VUVAD_NOVO maps to
// MOVIMENTO_CONTA_CONTABIL_VUVAD. Any other name is its own layout.
QString layoutDoEscritor(const QString& escritor)
{
    if (escritor == u"AUTORIZACAO_ABERTURA_CREDITO_PLANEJ")
        return QStringLiteral("AUTORIZACAO_ABERTURA_CREDITO");
    if (escritor == u"MOVIMENTO_CONTA_CONTABIL_VUVAD_NOVO")
        return QStringLiteral("MOVIMENTO_CONTA_CONTABIL_VUVAD");
    return escritor;
}

// Returns a new list of the marker writer names on each call.
QStringList escritoresMarcadores()
{
    return nomes(kMarcadores);
}

// Builds one entry per writer, keeping the load's write order. The markers list is converted once,
// before the loop. For Planejamento, the first entry is writer AUTORIZACAO_ABERTURA_CREDITO_PLANEJ
// with layout AUTORIZACAO_ABERTURA_CREDITO and marcador false.
std::vector<EscritorCatalogo> sequenciaEscritores(IndiceCarga indice)
{
    const QStringList marcadores = escritoresMarcadores();
    std::vector<EscritorCatalogo> result;
    for (const QString& nome : nomes(sequenciaBruta(indice)))
        result.push_back(
            {.escritor = nome, .layout = layoutDoEscritor(nome), .marcador = marcadores.contains(nome)});
    return result;
}

// Finds the load by its exact caption. An unknown caption yields an empty sequence rather than an
// error.
std::vector<EscritorCatalogo> sequenciaEscritores(const QString& textoCarga)
{
    const TipoCarga* t = tipoCargaPorTexto(textoCarga);
    return t ? sequenciaEscritores(t->indice) : std::vector<EscritorCatalogo>();
}

// The union of every load's writers, each kept once at its first occurrence while walking the
// loads in kTipos order. DOCUMENTO_DIVERSO is first seen in the planning sequence and keeps that
// place. The three special loads return the same array, and the set drops the repeats.
QStringList todosEscritores()
{
    QStringList result;
    QSet<QString> vistos;
    for (const TipoCarga& t : kTipos) {
        for (const QString& nome : nomes(sequenciaBruta(t.indice))) {
            if (!vistos.contains(nome)) {
                vistos.insert(nome);
                result.append(nome);
            }
        }
    }
    return result;
}

// Gives the names the screen shows for a load. Planning, initial, monthly and immediate loads use
// separate screen tables; the other loads reuse their writer arrays.
QStringList layoutsDaTela(IndiceCarga indice)
{
    switch (indice) {
    case IndiceCarga::Planejamento:
        return nomes(kTelaPla);
    case IndiceCarga::Inicial:
        return nomes(kTelaIni);
    case IndiceCarga::Mensal:
        // The monthly list is kTelaMes1 followed by kTelaMes2.
        return nomes(kTelaMes1) + nomes(kTelaMes2);
    // These loads list their layouts in the order they are written.
    case IndiceCarga::DecretoLegislativo:
        return nomes(kSequenciaDec);
    case IndiceCarga::ContasDeGoverno:
        return nomes(kSequenciaGov);
    case IndiceCarga::EspecialPpa:
    case IndiceCarga::EspecialLdo:
    case IndiceCarga::EspecialLoa:
        return nomes(kSequenciaEspecial);
    case IndiceCarga::EnvioImediato:
        return nomes(kTelaIme);
    }
    return {};
}

// Builds every flag name as the load's prefix plus a screen layout, for example "Pla-AGENCIA" or
// "Ppa-DOCUMENTO_DIVERSO". It walks the loads in its own order, which puts EnvioImediato fourth,
// unlike kTipos, so callers relying on positions get this order.
QStringList nomesDasFlags()
{
    static constexpr IndiceCarga kOrdem[] = {
        IndiceCarga::Planejamento,    IndiceCarga::Inicial,
        IndiceCarga::Mensal,          IndiceCarga::EnvioImediato,
        IndiceCarga::EspecialPpa,     IndiceCarga::EspecialLdo,
        IndiceCarga::EspecialLoa,     IndiceCarga::DecretoLegislativo,
        IndiceCarga::ContasDeGoverno,
    };
    QStringList result;
    for (IndiceCarga indice : kOrdem) {
        const QString prefixo = texto(tipoCarga(indice).prefixo);
        for (const QString& layout : layoutsDaTela(indice))
            result.append(prefixo + layout);
        // After the monthly screen list comes "Mes-RPPS_DESPESAS_ADMINISTRATIVAS", which no screen
        // list contains.
        if (indice == IndiceCarga::Mensal)
            result.append(prefixo + QString::fromLatin1(kFlagMensalSemLista.data(),
                                                        qsizetype(kFlagMensalSemLista.size())));
    }
    return result;
}

// Only the monthly load uses mes. It is zero-padded to two digits, so 3 gives "CARGA MENSAL (03)"
// plus the separator, and 12 gives "(12)". mes is not range-checked. Other loads return their
// caption plus the caller's separator.
QString pastaDaCarga(IndiceCarga indice, int mes, QChar separador)
{
    if (indice == IndiceCarga::Mensal)
        return QStringLiteral("CARGA MENSAL (%1)").arg(mes, 2, 10, QChar(u'0')) + separador;
    return texto(tipoCarga(indice).texto) + separador;
}

} // namespace engine
