#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>

#include "data/ClientDataSet.h"
#include "data/DataSetModel.h"
#include "data/Packet.h"

using data::ClientDataSet;
using db::Value;

TEST(DataSetModel, ShowsAndEditsTheDatasetUnderTheModelTester)
{
    ClientDataSet ds({data::integerField("CODIGO", true), data::stringField("NOME", 5)});
    ds.fieldDef("NOME").displayLabel = QStringLiteral("Nome");
    ds.createDataSet();
    ds.appendRecord({2, "bb"});
    ds.appendRecord({1, "aa"});
    data::DataSetModel model(ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("bb"));
    EXPECT_EQ(model.data(model.index(1, 0)).toLongLong(), 1);

    // A grid edit goes through the field rules: trimmed and cut.
    EXPECT_TRUE(model.setData(model.index(0, 1), QStringLiteral("abcdefgh  ")));
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("abcde"));
    EXPECT_EQ(ds.changeCount(), 2); // both rows were appended and not merged
    // A refused value leaves the record and reports the dataset's message.
    EXPECT_FALSE(model.setData(model.index(0, 0), QVariant()));
    EXPECT_EQ(model.lastError(), QStringLiteral("Field 'CODIGO' must have a value"));
    EXPECT_EQ(model.data(model.index(0, 0)).toLongLong(), 2);
    EXPECT_EQ(ds.state(), ClientDataSet::State::Browse);

    // Sorting, filtering and appending in the dataset reach the grid.
    ds.setIndexFieldNames("CODIGO");
    EXPECT_EQ(model.data(model.index(0, 0)).toLongLong(), 1);
    ds.appendRecord({3, "cc"});
    EXPECT_EQ(model.rowCount(), 3);
    ds.setFilterText("CODIGO > 1");
    ds.setFiltered(true);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_TRUE(model.setData(model.index(1, 0), 0)); // moves out of the filter
    EXPECT_EQ(model.rowCount(), 1);

    model.setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("x")));
}

TEST(DataSetModel, FollowsClonesAndANewlyLoadedPacket)
{
    ClientDataSet ds({data::integerField("CODIGO")});
    ds.createDataSet();
    ds.appendRecord({1});
    data::DataSetModel model(ds);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

    ClientDataSet clone = ds.cloneCursor();
    clone.appendRecord({2});
    EXPECT_GT(resets, 0);
    EXPECT_EQ(model.rowCount(), 2);

    ClientDataSet other({data::integerField("A"), data::integerField("B")});
    other.createDataSet();
    ds = other; // as when another packet is opened in the same dataset
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.rowCount(), 0);
    ds.appendRecord({7, 8});
    EXPECT_EQ(model.rowCount(), 1);
    clone.appendRecord({3}); // the old records are no longer the model's
    EXPECT_EQ(model.rowCount(), 1);

    ds = data::packetFromBytes(data::packetBytes(clone)); // moved in
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.rowCount(), 3);
    ds.appendRecord({4});
    EXPECT_EQ(model.rowCount(), 4);
}

// A form's dataset member is destroyed before the form's grid lets go of the model; the grid
// still asks the model while it closes.
TEST(DataSetModel, ShowsNothingOnceItsDatasetIsGone)
{
    auto ds = std::make_unique<ClientDataSet>(
        std::vector<data::FieldDef>{data::integerField("CODIGO", true), data::stringField("NOME", 5)});
    ds->createDataSet();
    ds->appendRecord({1, "aa"});
    auto model = std::make_unique<data::DataSetModel>(*ds);
    ASSERT_EQ(model->rowCount(), 1);

    ds.reset();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 0);
    EXPECT_FALSE(model->data(model->index(0, 0)).isValid());
    EXPECT_FALSE(model->headerData(0, Qt::Horizontal).isValid());
    EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("bb")));
    model.reset(); // leaves a dataset that no longer exists alone
}
