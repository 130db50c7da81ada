-- Data of the journal repair's tests: court accounts (an ordinary one, one of active-debt
-- revenue with tag 51 and a budget-control one), the journal locked for entity 1 up to the
-- end of the year (entity 2 has no lock), and the contract kinds.
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, TAG) VALUES ('11111019901', 'CAIXA', 'A', 1);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, TAG) VALUES ('21111019901', 'FORNECEDORES', 'A', 2);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, TAG) VALUES ('45111019901', 'DÍVIDA ATIVA', 'A', 51);
INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, TAG) VALUES ('72111000000', 'CONTROLE DE FONTES', 'A', 3);
UPDATE TABEMPRESA SET TRAVADIARIO = '2019-12-31' WHERE EMPRESA = 1;
INSERT INTO CONTRATOS (CODIGO, EMPRESA, ANO, TIPOCO) VALUES ('0007/19', 1, 2019, '02');
