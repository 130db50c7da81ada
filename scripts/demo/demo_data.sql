/* Demo data set on top of the fixture scripts: what the demo installation shows. */

/* A real (one-pixel, teal) picture as the client logo, so the reports' headers load it. */
UPDATE LOGO SET LOGO = x'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C49444154789C63606868000001840101568F20230000000049454E44AE426082';

/* The chamber (entity 0002, of type 1) keeps deduction revenues with their court codes, so a
   run for it passes the deduction checks. */
INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE)
VALUES (1, '9511.01.11.00.00', '1112.04.31.00.00', '95110111');
INSERT INTO RECORC_DEDUCOES (FICHA, CODRE_REF, CODRE, COD_TCE)
VALUES (2, '9511.13.05.00.00', '1113.05.01.00.00', '95111305');
