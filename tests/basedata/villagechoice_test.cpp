#include "admin_fixture.h"
#include "scripted.h"
#include "villagechoice.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

using namespace bv;
using bv::test::AdminTest;
using bv::test::complete;

namespace {
Village village(const QString &rosta, const QString &cod, const QString &zarib)
{
    return Village::fromValues({QStringLiteral("مرکزي"), QStringLiteral("اراک"), QStringLiteral("مرکزي"),
                                QStringLiteral("مشهد ميقان"), rosta, "40", zarib, "49.5", "34.1", cod, "180", "1", "1"});
}
}  // namespace

class VillageChoiceTest : public AdminTest {
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        if (IsSkipped())
            return;
        for (const Village &v : {village(shortName, "1001", "1.00"), village(longName, "1002", "1.15")})
            ASSERT_TRUE(registerVillage(db(), v, "admin").isEmpty());
        for (QComboBox *&box : boxes) {
            box = new QComboBox(&window);
            box->setEditable(true);
        }
        choice = new VillageChoice({boxes[0], boxes[1], boxes[2], boxes[3], boxes[4], boxes[5]}, &window);
        choice->villageFound = [this](const Village &v) { found << v.cod; };
        choice->fillTop();
    }

    // Types `text` into `box` a letter at a time, as a person does.
    void typeInto(QComboBox *box, const QString &text)
    {
        for (int n = 1; n <= text.size(); ++n) {
            box->lineEdit()->setText(text.left(n));
            emit box->lineEdit()->textEdited(text.left(n));
        }
    }

    const QString shortName = QStringLiteral("حسن آباد");
    const QString longName = QStringLiteral("حسن آباد عليا");
    QWidget window;
    QComboBox *boxes[6] = {};  // province, county, district, rural district, village, code
    VillageChoice *choice = nullptr;
    QStringList found;
};

// A longer village name typed through a shorter one's name is looked up once,
// when completed; a later change of the text is looked up again.
TEST_P(VillageChoiceTest, ALongerNameTypedThroughAShorterOneTakesItsOwnCode)
{
    QComboBox *rosta = boxes[4], *cod = boxes[5];
    complete(boxes[0], QStringLiteral("مرکزي"));
    complete(boxes[1], QStringLiteral("اراک"));
    complete(boxes[2], QStringLiteral("مرکزي"));
    complete(boxes[3], QStringLiteral("مشهد ميقان"));
    typeInto(rosta, longName);
    EXPECT_TRUE(found.isEmpty()) << "looked up while typed";
    emit rosta->lineEdit()->editingFinished();
    EXPECT_EQ(found, QStringList{"1002"});
    EXPECT_EQ(cod->currentText(), "1002");

    // Leaving the box again with nothing changed looks nothing up.
    emit rosta->lineEdit()->editingFinished();
    EXPECT_EQ(found.size(), 1);

    // The shorter name completed afterwards is looked up in its turn.
    complete(rosta, shortName);
    EXPECT_EQ(found.last(), "1001");
    EXPECT_EQ(cod->currentText(), "1001");
}

// The lists below a level follow it when it is completed, not at each letter.
TEST_P(VillageChoiceTest, ListsFollowALevelWhenItIsCompleted)
{
    QComboBox *city = boxes[1], *bakhsh = boxes[2];
    complete(boxes[0], QStringLiteral("مرکزي"));
    typeInto(city, QStringLiteral("اراک"));
    EXPECT_EQ(bakhsh->count(), 0);
    emit city->lineEdit()->editingFinished();
    EXPECT_EQ(bakhsh->count(), 1);
}

// Where the code came from decides what a name completed afterwards does: a
// shown or typed code stays with its figures, one the names looked up goes
// with them when the registry has no village of the new names.
TEST_P(VillageChoiceTest, AShownCodeStaysAndALookedUpOneGoesWithUnknownNames)
{
    QList<Village> given;
    choice->villageFound = [&](const Village &v) { given << v; };
    const QString unknown = shortName + QStringLiteral(" سفلي");
    choice->showPlace({.ostan = QStringLiteral("مرکزي"), .city = QStringLiteral("اراک"), .bakhsh = QStringLiteral("مرکزي"),
                       .dehestan = QStringLiteral("مشهد ميقان"), .rosta = shortName, .cod = QStringLiteral("1001")});
    complete(boxes[4], unknown);
    EXPECT_EQ(boxes[5]->currentText(), "1001");
    EXPECT_TRUE(given.isEmpty());
    EXPECT_TRUE(bv::test::user().messages.empty());

    choice->showPlace({.ostan = QStringLiteral("مرکزي"), .city = QStringLiteral("اراک"), .bakhsh = QStringLiteral("مرکزي"),
                       .dehestan = QStringLiteral("مشهد ميقان")});
    complete(boxes[4], longName);
    EXPECT_EQ(boxes[5]->currentText(), "1002");
    ASSERT_EQ(given.size(), 1);
    complete(boxes[4], unknown);
    EXPECT_EQ(boxes[5]->currentText(), "");
    ASSERT_EQ(given.size(), 2);
    EXPECT_EQ(given.last().zarib, "");
    EXPECT_EQ(bv::test::user().messageTexts(), QStringList{missingVillageMessage});
}

INSTANTIATE_TEST_SUITE_P(Engines, VillageChoiceTest, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto &info) { return bv::test::engineName(info.param); });
