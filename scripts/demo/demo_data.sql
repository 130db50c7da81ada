/* Demo data set on top of the fixture scripts: what the demo installation shows. */

/* A real (one-pixel, teal) picture as the client logo, so the reports' headers load it. */
UPDATE LOGO SET LOGO = x'89504E470D0A1A0A0000000D4948445200000001000000010802000000907753DE0000000C49444154789C63606868000001840101568F20230000000049454E44AE426082';
