#pragma once

#include <QString>
#include <QStringList>

#include "db/Connection.h"
#include "support/FixtureDb.h"

namespace dbtest {

// Tables the tests of the Firebird layer write to, on top of the base fixture.
inline const QString kTestTables = QStringLiteral(R"sql(
CREATE TABLE T_TEXT (ID INTEGER NOT NULL PRIMARY KEY, TXT VARCHAR(60), FIXO CHAR(6), MEMO BLOB SUB_TYPE TEXT);
CREATE TABLE T_NUM (ID INTEGER NOT NULL PRIMARY KEY, VALOR NUMERIC(15,2), PEQ NUMERIC(4,1), INTEIRO INTEGER,
                    GRANDE BIGINT, CURTO SMALLINT, REAL_ DOUBLE PRECISION, DATA DATE, HORA TIME, MOMENTO TIMESTAMP,
                    FLAG BOOLEAN);
CREATE TABLE T_BLOB (ID INTEGER NOT NULL PRIMARY KEY, DADOS BLOB SUB_TYPE 0);
CREATE GENERATOR GEN_T_TEXT;
SET TERM ^ ;
CREATE TRIGGER T_TEXT_BI FOR T_TEXT ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  /* a new row with ID 0 gets the next number; ';' inside the body must not split it */
  IF (NEW.ID = 0) THEN NEW.ID = GEN_ID(GEN_T_TEXT, 1);
END^
CREATE PROCEDURE P_DOBRO (X INTEGER) RETURNS (Y INTEGER) AS
BEGIN
  Y = X * 2; -- twice
  SUSPEND;
END^
SET TERM ; ^
)sql");

// Connection parameters for a fixture database: embedded, or through the server named by
// ZUNDREL_FB_SERVER (scripts/test starts one) when viaServer is set.
db::ConnectionParams connectionParams(const testsupport::FixtureDb& fixture, bool viaServer);

} // namespace dbtest
