-- Rows the data-entry tests lean on: a council of entity 1, a public debt and a price-registration
-- bidding whose maximum of adhesions is still empty.
INSERT INTO VUVAD_CONSMUNIC (CODIGO, EMPRESA, TIPO_CONSELHO, NATUREZA, DATAINICIO, LEI_NUMERO, ANOLEI) VALUES (1, 1, '01', '01-Fiscal', '2018-01-01', 45, '2018');
INSERT INTO VUVAD_DIVIDAPUBLICA (CODIGO, TIPO) VALUES (3, '01');
INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, LICIT, DATAE, REGISTROPRECO) VALUES ('T9001', 1, '000901/19', 'PREGAO', '2019-03-01', 'S');
-- The law the non-official bank cites.
INSERT INTO VUVAD_LEI (CODIGO, EMPRESA, LEI_NUMERO, LEI_ANO, DATAAPROVACAO) VALUES (0, 1, 45, 2019, '2019-02-10');
