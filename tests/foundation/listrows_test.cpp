// Lists kept as read: every cell reads back as the Qt driver reads it and shows
// the same text, on each engine; the grid sorts and exports them as shown.
#include "browsergrid.h"
#include "listreading.h"
#include "listrows.h"
#include "listtext.h"
#include "test_db.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <limits>

using namespace bv;
using bv::test::TestDatabase;

namespace {

// Builds a table with one column of each schema type, in each engine's own column types, and fills
// three rows: one full, one with negatives, an empty note and empty bytes, and one with every
// column but the identity null.
class ListRowsTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        BV_REQUIRE_ENGINE(GetParam());
        database = std::make_unique<TestDatabase>(GetParam());
        database->open(db);
        using schema::ColType;
        // columnType gives the engine's own type for each schema column, so the same columns serve
        // both engines.
        const Dialect &d = db.dialect();
        const std::vector<schema::Column> columns = {
            {"id", ColType::IntIdentity}, {"n", ColType::Int},       {"big", ColType::BigInt},
            {"name", ColType::NVarChar, 50}, {"note", ColType::NText}, {"f", ColType::Float},
            {"r", ColType::Real},         {"price", ColType::Money}, {"flag", ColType::Bit},
            {"at", ColType::DateTime},    {"pic", ColType::Image},   {"dat", ColType::NVarChar, 10},
        };
        QStringList defs;
        for (const schema::Column &c : columns)
            defs << QString::fromLatin1(c.name) + QLatin1Char(' ') + d.columnType(c);
        db.exec(QStringLiteral("CREATE TABLE cells (%1)").arg(defs.join(QStringLiteral(", "))));
        const QString insert = QStringLiteral(
            "INSERT INTO cells (n, big, name, note, f, r, price, flag, at, pic, dat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The values test reading: a name with outer blanks, a newline in the note, an integer
        // past 32 bits, a money text with four decimals, and three bytes with a zero inside, sized
        // explicitly so the zero does not end them.
        db.exec(insert, {12, qint64(9000000000), QStringLiteral("  اراك "), QStringLiteral("يك\nدو"), 1.25, 0.5,
                         QStringLiteral("1250000.5000"), 1, QStringLiteral("2024-03-01 14:05:09"), QByteArray("\x01\x00z", 3),
                         QStringLiteral("1401/02/03")});
        // The second row gives a null note, empty bytes and a blank date mask, each of which must
        // still read back as the driver reads it.
        db.exec(insert, {-3, qint64(-1), QStringLiteral("ساوه"), QString(), -0.1, 3.0, QStringLiteral("-75"), 0,
                         QStringLiteral("1999-12-31 00:00:00"), QByteArray(), QStringLiteral("    /  /  ")});
        // Only name is given, and as null, so every other column but the identity is null too.
        db.exec(QStringLiteral("INSERT INTO cells (name) VALUES (NULL)"));
    }

    Db db{QStringLiteral("listrows-test")};
    std::unique_ptr<TestDatabase> database;
};

}  // namespace

TEST_P(ListRowsTest, CellsReadBackAsTheDriverReadsThemAndShowTheSameText)
{
    // Besides plain columns, the statement returns a correlated count and a computed product and
    // takes two bound values, so columns whose type the engine derives are compared as well.
    const QString sql = QStringLiteral(
        "SELECT id, n, big, name, note, f, r, price, flag, at, pic, dat, "
        "(SELECT COUNT(*) FROM cells c2 WHERE c2.id <= cells.id) AS running, n * 2 AS twice "
        "FROM cells WHERE id > ? AND (name IS NULL OR name <> ?) ORDER BY id");
    const QVariantList values = {0, QStringLiteral("x")};
    const ResultSet selected = db.select(sql, values);
    const ListRows listed = db.list(sql, values);
    // A list kept as the server's result reads the same once compacted.
    const auto readAsTheDriver = [](const ResultSet &selected, const ListRows &kept) {
      for (const ListRows &listed : {kept, kept.compacted()}) {
        // Compacting always yields rows that no longer keep the server's result, whichever form
        // they started in.
        EXPECT_FALSE(listed.compacted().keepsResult());
        ASSERT_EQ(listed.columns, selected.columns);
        ASSERT_EQ(listed.size(), selected.size());
        for (int r = 0; r < selected.size(); ++r)
            for (int c = 0; c < selected.columns.size(); ++c) {
                const QVariant was = selected.rows[size_t(r)][c], now = listed.value(r, c);
                SCOPED_TRACE(selected.columns[c].toStdString() + " row " + std::to_string(r));
                EXPECT_EQ(now.isNull(), was.isNull());
                EXPECT_EQ(now.typeId(), was.typeId());
                EXPECT_EQ(cellText(now), cellText(was));
                EXPECT_EQ(cellText(now, true), cellText(was, true));
                if (was.typeId() == QMetaType::QByteArray) {
                    EXPECT_EQ(now.toByteArray(), was.toByteArray());
                }
            }
      }
    };
    ASSERT_EQ(listed.size(), 3);
    readAsTheDriver(selected, listed);
    // The name keeps its outer blanks: reading trims nothing.
    EXPECT_EQ(listed.value(0, QStringLiteral("name")).toString(), QStringLiteral("  اراك "));
    // The money text groups thousands and drops trailing zeros: 1250000.5000 shows as 1,250,000.5.
    EXPECT_EQ(cellText(listed.value(0, QStringLiteral("price")), true), QStringLiteral("1,250,000.5"));
    // Row 3 is past the last of three rows and gives an invalid variant.
    EXPECT_FALSE(listed.value(3, 0).isValid());

    // A reading that expects more rows, or fewer, than the statement gives
    // reads the same cells.
    for (const qint64 expected : {1, 1000}) {
        // The reading object is alive while list runs, with an expected count below and far above
        // the three rows returned.
        const ListReading reading([](int) { return true; }, expected);
        readAsTheDriver(selected, db.list(sql, values));
    }

    // Rows the program built keep their values too, and both read back as rows of variants.
    const ListRows copied(selected);
    // Rows built from a ResultSet hand back the same variants, row for row.
    EXPECT_EQ(copied.toResultSet().rows, selected.rows);
    EXPECT_EQ(ResultSet(listed).size(), 3);

    // A cell with the bytes of the cell above keeps its own kind: "24" as
    // bytes, again, as text (SQLite keeps what it is given), then empty.
    db.exec(QStringLiteral("DELETE FROM cells"));
    // Bytes, the same bytes again, the same digits as text, then empty bytes: each must keep its
    // own kind.
    for (const QVariant &pic : {QVariant(QByteArray("24")), QVariant(QByteArray("24")), QVariant(QStringLiteral("24")),
                                QVariant(QByteArray(""))})
        db.exec(QStringLiteral("INSERT INTO cells (name, n, pic) VALUES (?, 24, ?)"), {QStringLiteral("اراك"), pic});
    const QString repeated = QStringLiteral("SELECT name, n, pic, n * 1.5 AS half FROM cells ORDER BY id");
    readAsTheDriver(db.select(repeated), db.list(repeated));

    // Short cells are compared and copied a word at a time: a cell of every
    // length, then the same again (shared with the cell above), then changed
    // only in its last byte and only in its first, reads back whole; so do
    // integers at their limits.
    db.exec(QStringLiteral("DELETE FROM cells"));
    const QList<qint64> integers = {std::numeric_limits<qint64>::min(), -1, 0, 7, std::numeric_limits<qint64>::max()};
    // Lengths 0 to 20 fall below, on and past word boundaries; changing only the last or only the
    // first byte shows any comparison or copy that skips a byte.
    for (int length = 0; length <= 20; ++length) {
        const QString same(length, u'a');
        QString last = same, first = same;
        if (length > 0) {
            last[length - 1] = u'b';
            first[0] = u'b';
        }
        // Four rows per length share one integer, cycling through the limits by length % 5.
        for (const QString &name : {same, same, last, first})
            db.exec(QStringLiteral("INSERT INTO cells (name, big) VALUES (?, ?)"),
                    {name, integers[length % integers.size()]});
    }
    const QString lengths = QStringLiteral("SELECT name, big FROM cells ORDER BY id");
    readAsTheDriver(db.select(lengths), db.list(lengths));
    // The first row has length 0, so its integer is index 0 % 5, the lowest qint64.
    EXPECT_EQ(db.list(lengths).value(0, 1).toLongLong(), std::numeric_limits<qint64>::min());

    // A failed statement reports the engine's error.
    EXPECT_THROW(db.list(QStringLiteral("SELECT nothing FROM cells")), DbError);
}

TEST_P(ListRowsTest, TheGridSortsPersianTextNumbersAndDatesAndExportsWhatItShows)
{
    db.exec(QStringLiteral("DELETE FROM cells"));
    const QStringList names = {QStringLiteral("يزد"), QStringLiteral("آباده"), QStringLiteral("پارس 10"),
                               QStringLiteral("پارس 9"), QStringLiteral("كرج"), QStringLiteral("اراك")};
    const QStringList dates = {QStringLiteral("1401/11/02"), QStringLiteral("1399/01/30"), QStringLiteral("1401/02/15"),
                               QStringLiteral("1400/07/07"), QStringLiteral("1399/12/29"), QStringLiteral("1401/02/03")};
    const QList<int> prices = {300, -20, 1000000, 45, 7, 0};
    for (int i = 0; i < names.size(); ++i)
        db.exec(QStringLiteral("INSERT INTO cells (name, dat, price) VALUES (?, ?, ?)"), {names[i], dates[i], prices[i]});
    BrowserGrid grid;
    // Only price is formatted as money, with thousand separators, which the sort and export checks
    // below rely on.
    grid.setMoneyColumns({QStringLiteral("price")});
    grid.setRows(db.list(QStringLiteral("SELECT id, name, dat, price FROM cells ORDER BY id")));
    const auto shown = [&](const QString &column) {
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r)
            out << grid.cellTextAt(r, column);
        return out;
    };
    grid.sortBy(QStringLiteral("name"));
    // Persian text sorts by letter, and the number inside a name by value: "پارس 9" comes before
    // "پارس 10".
    EXPECT_EQ(shown(QStringLiteral("name")),
              (QStringList{QStringLiteral("آباده"), QStringLiteral("اراك"), QStringLiteral("پارس 9"),
                           QStringLiteral("پارس 10"), QStringLiteral("كرج"), QStringLiteral("يزد")}));
    grid.sortBy(QStringLiteral("dat"));
    // Fixed-width year/month/day texts sort by date.
    EXPECT_EQ(shown(QStringLiteral("dat")),
              (QStringList{QStringLiteral("1399/01/30"), QStringLiteral("1399/12/29"), QStringLiteral("1400/07/07"),
                           QStringLiteral("1401/02/03"), QStringLiteral("1401/02/15"), QStringLiteral("1401/11/02")}));
    grid.sortBy(QStringLiteral("price"));
    grid.sortBy(QStringLiteral("price"));  // the second click sorts descending
    // Descending by value, not by text: 1,000,000 comes first and -20 last.
    EXPECT_EQ(shown(QStringLiteral("price")),
              (QStringList{QStringLiteral("1,000,000"), QStringLiteral("300"), QStringLiteral("45"), QStringLiteral("7"),
                           QStringLiteral("0"), QStringLiteral("-20")}));

    // The rows the exports read are the rows shown, cell for cell.
    const ResultSet exported = grid.shownRows();
    // shownRows gives the rows in shown order; each cell, formatted as money only for price, must
    // match the grid text.
    ASSERT_EQ(exported.size(), grid.rowCount());
    for (int r = 0; r < exported.size(); ++r)
        for (const QString &column : exported.columns)
            EXPECT_EQ(cellText(exported.value(r, column), column == QStringLiteral("price")), grid.cellTextAt(r, column));
    EXPECT_GT(grid.rowBytes(), 0);
}

TEST_P(ListRowsTest, ALongListIsShownAtOnceAndCopiedLaterWithoutChangingWhatItShows)
{
    const auto numbers = [&](int count, const QString &name) {
        // Builds count rows by a recursive query: name is the prefix plus i % 7, and n is null on
        // every third row.
        return db.list(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                      "SELECT i AS id, ? || (i % 7) AS name, CASE WHEN i % 3 = 0 THEN NULL ELSE i END AS n "
                                      "FROM n ORDER BY i"),
                       {count, name});
    };
    const auto settle = [](BrowserGrid &grid) {
        // Waits up to 30 seconds for the grid to finish compacting its rows.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.compactingRows(); }, 30000));
        // A copy made for an earlier list may still be on its way.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    };
    const auto texts = [](const BrowserGrid &grid) {
        QStringList out;
        for (int r = 0; r < grid.rowCount(); ++r)
            out << grid.cellTextAt(r, QStringLiteral("name")) + u'|' + grid.cellTextAt(r, QStringLiteral("n"));
        return out;
    };
    // Only PostgreSQL lists keep the server's result; on SQLite the list is compact from the
    // start.
    const bool fromServer = GetParam() == Engine::PostgreSQL;
    const ListRows first = numbers(3000, QStringLiteral("روستا "));
    EXPECT_EQ(first.keepsResult(), fromServer);

    BrowserGrid grid;
    grid.setRows(first);
    grid.sortBy(QStringLiteral("name"));
    const QStringList shown = texts(grid);
    const qint64 asRead = grid.rowBytes();
    // The grid compacts in the background only when its rows still keep the server's result.
    EXPECT_EQ(grid.compactingRows(), fromServer);
    settle(grid);
    // After compacting, the sorted rows show the same texts as before.
    EXPECT_EQ(texts(grid), shown);
    if (fromServer) {
        EXPECT_LT(grid.rowBytes(), asRead);
    }

    // A list shown while an earlier one is being copied keeps its own rows,
    // long or short.
    for (const int count : {2500, 40}) {
        grid.setRows(first);
        // A new list set straight after another replaces it whether it is long or short.
        grid.setRows(numbers(count, QStringLiteral("دهستان ")));
        settle(grid);
        ASSERT_EQ(grid.rowCount(), count);
        // The expected first row is i = 1 (name ending in 1 % 7 = 1), so the rows show in
        // statement order and the earlier name sort does not carry over to the new list.
        EXPECT_EQ(grid.cellTextAt(0, QStringLiteral("name")), QStringLiteral("دهستان 1"));
    }
}

TEST(ListRowsCopy, ACopyTakenMidRowFillsItsOwnCellsAndNeverTheOthers)
{
    ListRows a;
    a.columns = {"x", "y"};
    a.addRow();
    a.addText(ListRows::Kind::Text, "1", 1);
    // The copy is taken after the first cell of a row, before its second.
    ListRows b = a;
    a.addText(ListRows::Kind::Text, "22", 2);
    // Each side then adds its own second cell: b gets "3", a keeps "22", and both share "1".
    b.addText(ListRows::Kind::Text, "3", 1);
    EXPECT_EQ(a.value(0, 1), QStringLiteral("22"));
    EXPECT_EQ(b.value(0, 1), QStringLiteral("3"));
    EXPECT_EQ(b.value(0, 0), QStringLiteral("1"));
    b.addRow();
    b.addInteger(7);
    b.addNull(QMetaType::QString);
    // A row added to b afterwards does not appear in a.
    EXPECT_EQ(a.size(), 1);
    EXPECT_EQ(b.value(1, 0), qint64(7));
    EXPECT_EQ(a.value(0, 1), QStringLiteral("22"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ListRowsTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
