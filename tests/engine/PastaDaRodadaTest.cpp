#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

#include <QDir>
#include <QTemporaryDir>

#include "engine/PastaDaRodada.h"
#include "port/AtomicFile.h"
#include "support/FalhasDoSistema.h"

namespace {

using engine::PastaDaRodada;

// The folder of a run, made by the run ("CARGA MENSAL (03)"): its sync at the end reaches the
// files written into it and the folder's own name, in its parent (two syncs of folders, once per
// run), so that a stick pulled out after the run keeps the whole folder; a folder that was there
// costs one. A disk that offers no sync of a folder (EINVAL) is no failure; a failing disk's
// (EIO) is told to the run.
TEST(PastaDaRodada, AFolderMadeForARunIsSyncedIntoItsParentOnce)
{
    struct Case {
        const char* name;
        bool there = false;
        int error = 0;
        int syncs = 0;
        int result = 0;
    };
    const Case cases[] = {
        {.name = "made by the run", .syncs = 2},
        {.name = "there before", .there = true, .syncs = 1},
        {.name = "made by the run, folder syncs not offered", .error = EINVAL, .syncs = 2},
        {.name = "made by the run, a failing disk", .error = EIO, .syncs = 1, .result = EIO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir base;
        const QString pasta = base.filePath(QStringLiteral("CARGA MENSAL (03)")) + u'/';
        if (c.there) {
            ASSERT_TRUE(QDir().mkdir(pasta));
        }
        std::optional<PastaDaRodada> rodada(std::in_place, pasta);
        ASSERT_TRUE(rodada->tomada());
        rodada->manter();
        port::writeFileAtomic(pasta + QStringLiteral("AGENCIA.XML"), "agencia");
        int result = -1;
        int syncs = 0;
        {
            const testsupport::FalhaArmada armed(
                {.passo = c.error != 0 ? 1 : 0, .erro = c.error, .daiEmDiante = true, .chamadas = {"fsync"},
                 .soPastas = true});
            result = rodada->sincronizar();
            syncs = int(armed.passos().size());
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(syncs, c.syncs);
        rodada.reset();
        EXPECT_TRUE(QDir(pasta).exists(QStringLiteral("AGENCIA.XML")));
    }
}

} // namespace
