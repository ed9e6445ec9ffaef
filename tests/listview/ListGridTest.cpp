#include "GridFixture.h"

#include "db/DbError.h"
#include "db/FilterExpr.h"
#include "listview/GridTexts.h"
#include "listview/SearchPanel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;

using namespace tirsa;
using namespace tirsa::listview;
using tirsa::listview::test::GridFixture;

namespace {

// A click in the middle of a column's caption, where a person clicks to sort.
void clickCaption(QHeaderView* header, int column)
{
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
}

} // namespace

TEST(ListGrid, StatusPanelsFollowOpeningFilterAndSelection)
{
    GridFixture f(false);
    // 1,234 rows, of which 10 pass the filter below.
    {
        db::Database::Transaction tx(*f.db);
        for (int i = 0; i < 1234; ++i)
            f.db->exec(u"INSERT INTO Kisi (AdSoyad, Kota) VALUES (:a, :k)"_s, {{"a", u"Kişi %1"_s.arg(i)}, {"k", i}});
        tx.commit();
    }
    EXPECT_EQ(f.grid->statusText(0), u"-"_s);
    EXPECT_EQ(f.grid->statusText(1), QString());
    EXPECT_EQ(f.grid->statusText(2), u" - "_s);
    EXPECT_EQ(f.grid->statusText(3), u" Filtre Kapalı "_s);

    f.ds->open();
    EXPECT_EQ(f.grid->statusText(0), u" Kayıt sayısı : 1234"_s);
    EXPECT_EQ(f.grid->statusText(2), u" Sorgu süresi : 1 sn."_s);

    f.ds->setFilter(db::FilterExpr::leaf(db::FilterExpr::Op::Less, u"Kota"_s, 10));
    EXPECT_EQ(f.grid->statusText(0), u" Kayıt sayısı : 10"_s);
    EXPECT_EQ(f.grid->model()->leafCount(), 10);

    // Three rows picked with Ctrl.
    f.window.show();
    GridView* v = f.grid->view();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(f.grid->model()->index(0, 0)).center());
    for (int row : {2, 4})
        QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, v->visualRect(f.grid->model()->index(row, 0)).center());
    EXPECT_EQ(f.grid->statusText(1), u"3 kayıt seçili (Kayıt seçmek için CTRL yada SHIFT tuşunu kullanın)"_s);
    EXPECT_EQ(f.grid->selectedRowNumbers(), (QStringList{"1", "3", "5"}));
}

TEST(ListGrid, HeaderClicksSortAscendingDescendingInTurkishOrder)
{
    GridFixture f;
    f.ds->open();
    const QStringList ascending{"Cem", "Çetin", "Deniz", "ılgaz", "Irmak", "İsmail", "ismet", "Zeki"};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());

    struct Step {
        int column;
        const char* sortText;
        QStringList names;
    };
    const Step steps[] = {
        {0, "[ADSOYAD] ASC ", ascending},
        {0, "[ADSOYAD] DESC ", descending},
        {0, "[ADSOYAD] ASC ", ascending},
        {1, "[Firma] ASC ", {"Irmak", "Deniz", "ismet", "Çetin", "ılgaz", "Zeki", "Cem", "İsmail"}},
    };
    for (const Step& s : steps) {
        f.grid->clickHeader(s.column);
        EXPECT_EQ(f.grid->sortText(), QString::fromUtf8(s.sortText));
        EXPECT_EQ(f.names(), s.names) << s.sortText;
        // The clicked header has the sorted look, the others the normal one.
        const QFont clicked = f.grid->model()->headerData(s.column, Qt::Horizontal, Qt::FontRole).value<QFont>();
        const QFont other = f.grid->model()->headerData(s.column == 0 ? 1 : 0, Qt::Horizontal, Qt::FontRole).value<QFont>();
        EXPECT_TRUE(clicked.bold());
        EXPECT_EQ(clicked.family(), u"Tahoma"_s);
        EXPECT_FALSE(other.bold());
    }

    // The sort lives in the open result: reopening shows the database order again, and the next
    // click on the column still shows the sorted look and sorts ascending.
    f.ds->close();
    f.ds->open();
    EXPECT_EQ(f.names().first(), u"Zeki"_s);
    EXPECT_TRUE(f.grid->model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    f.grid->clickHeader(1);
    EXPECT_EQ(f.grid->sortText(), u"[Firma] ASC "_s);
}

TEST(ListGrid, AClickOnAHeaderCaptionSortsByItsColumn)
{
    GridFixture f;
    f.ds->open();
    f.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    const auto click = [&](int column) { clickCaption(f.grid->view()->header(), column); };
    const QStringList ascending{"Cem", "Çetin", "Deniz", "ılgaz", "Irmak", "İsmail", "ismet", "Zeki"};
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    for (const auto& [column, sortText, names] :
         {std::tuple{0, "[ADSOYAD] ASC ", ascending}, std::tuple{0, "[ADSOYAD] DESC ", descending}}) {
        click(column);
        EXPECT_EQ(f.grid->sortText(), QString::fromUtf8(sortText));
        EXPECT_EQ(f.names(), names);
        EXPECT_TRUE(f.grid->model()->headerData(column, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    }
}

TEST(ListGrid, ColumnsAreAlignedAndNarrowedAtAnOpeningThatFindsRows)
{
    struct Case {
        int column;
        int width;
        bool centred;
    };
    const Case cases[] = {
        {0, 150, false}, // text, two words: stays
        {2, 150, true},  // date: centred, keeps its width
        {3, 90, false},  // integer with a three-word caption: 0.9
        {4, 70, true},   // one-character text with two words: centred, 0.7
        {5, 80, true},   // one-character text, one word: centred
        {6, 100, false}, // money, one word: stays
    };
    GridFixture empty(false);
    empty.ds->open();
    EXPECT_EQ(empty.grid->model()->rowCount(), 0);
    EXPECT_EQ(empty.grid->columnWidth(3), 100); // an empty list adjusts nothing
    EXPECT_EQ(gridText(GridText::NoData), u"<Gösterecek data yok>"_s);

    GridFixture f;
    f.ds->open();
    for (const Case& c : cases) {
        EXPECT_EQ(f.grid->columnWidth(c.column), c.width) << c.column;
        const auto a = f.grid->model()->data(f.grid->model()->index(0, c.column), Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(bool(a & Qt::AlignHCenter), c.centred) << c.column;
    }
}

TEST(ListGrid, AColumnNamedWithDescStopsTheOpeningWalk)
{
    GridFixture f;
    f.ds->setSql(u"SELECT AdSoyad, Kota AS \"SIRA DESC NO\" FROM Kisi"_s);
    f.grid->setColumns({{u"Ad Soyad"_s, u"AdSoyad"_s, 150}, {u"Sıra No"_s, u"SIRA DESC NO"_s, 100}});
    try {
        f.ds->open();
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.message(), u"Kolon Adı : SIRA DESC NO *** Kolon ismi içinde DESC deyimi geçemez."_s);
    }
    EXPECT_TRUE(f.ds->isOpen());
    EXPECT_EQ(f.grid->statusText(2), u" Lütfen bekleyiniz..."_s);
    EXPECT_EQ(f.grid->columnWidth(1), 100);
}

TEST(ListGrid, GroupingShowsGroupRowsWithCountAndTheWindowsStatistics)
{
    GridFixture f;
    f.grid->setGroupSummaries({{u"Maas"_s, SummaryKind::Sum, u"Toplam : "_s, u"#,###0.00"_s}});
    f.ds->open();
    f.grid->groupBy(u"Firma"_s);
    ListModel* m = f.grid->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), u"Firma : Ağaç (Kayıt Sayısı : 2; Toplam : 3.250,00)"_s);
    EXPECT_EQ(m->data(m->index(1, 0)).toString(), u"Firma : Çelik (Kayıt Sayısı : 3; Toplam : 5.100,00)"_s);
    EXPECT_EQ(m->data(m->index(2, 0)).toString(), u"Firma : Tirsa (Kayıt Sayısı : 3; Toplam : 10.000,00)"_s);
    EXPECT_EQ(m->rowCount(m->index(2, 0)), 3);
    EXPECT_TRUE(f.grid->view()->isFirstColumnSpanned(0, {}));
    EXPECT_TRUE(f.grid->view()->isExpanded(m->index(1, 0)));
    EXPECT_EQ(f.grid->statusText(0), u" Kayıt sayısı : 8"_s);

    // Inside a group the rows keep the list's sort.
    f.grid->clickHeader(0);
    EXPECT_EQ(m->data(m->index(0, 0, m->index(1, 0))).toString(), u"Çetin"_s);
    EXPECT_EQ(m->data(m->index(2, 0, m->index(1, 0))).toString(), u"ismet"_s);

    f.grid->ungroup(u"Firma"_s);
    EXPECT_EQ(m->rowCount(), 8);
}

TEST(ListGrid, IncrementalSearchFollowsTheSortedColumnInTurkish)
{
    GridFixture f;
    f.ds->open();
    f.window.show();
    f.grid->clickHeader(0);
    struct Case {
        const char* typed;
        const char* found;
    };
    const Case cases[] = {{"ç", "Çetin"}, {"ı", "ılgaz"}, {"is", "İsmail"}, {"ism", "İsmail"}, {"z", "Zeki"}};
    for (const Case& c : cases) {
        f.grid->setCurrentPos(f.grid->model()->posAtOrdinal(0));
        ASSERT_TRUE(f.grid->view()->searchFor(QString::fromUtf8(c.typed))) << c.typed;
        EXPECT_EQ(f.ds->text(u"AdSoyad"_s), QString::fromUtf8(c.found)) << c.typed;
    }
}

TEST(ListGrid, ContextMenuHasTheExportsAndADisabledPrintEntry)
{
    GridFixture f;
    auto texts = [](QMenu* m) {
        QStringList t;
        for (QAction* a : m->actions()) t << (a->isSeparator() ? u"-"_s : a->text());
        return t;
    };
    const QStringList exports{"Excel e çevir", "Text e çevir", "HTML ye çevir", "XML e çevir", "Yazdır"};
    EXPECT_EQ(texts(f.grid->contextMenu()), exports);
    EXPECT_FALSE(f.grid->contextMenu()->actions().last()->isEnabled());
    // Also over a list with rows, as the menu shows: no report is ever registered there.
    f.ds->open();
    f.window.show();
    f.grid->contextMenu()->popup(f.grid->mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(f.grid->contextMenu()->isVisible());
    EXPECT_FALSE(f.grid->contextMenu()->actions().last()->isEnabled());
    f.grid->contextMenu()->hide();

    QMenu own;
    own.addAction(u"&Yeni Kayıt"_s);
    f.grid->setContextMenu(&own);
    f.grid->setContextMenu(&own); // appended once only
    const QStringList expected = QStringList{"&Yeni Kayıt", "-"} + exports;
    EXPECT_EQ(texts(&own), expected);
}

TEST(ListGrid, ButtonsSidePanelAndHints)
{
    GridFixture f;
    using B = ListGrid::Button;
    EXPECT_EQ(f.grid->button(B::Export)->toolTip(), u"Tablo üzerindeki bilgileri diğer programlara gönderebilmek için tıklayın"_s);
    EXPECT_EQ(f.grid->button(B::Filter)->toolTip(), u"Listede arama ve filtreleme yapabilirsiniz."_s);
    EXPECT_EQ(f.grid->button(B::Cross)->toolTip(), u"Çapraz Tablo Hazırlamak için tıklayın."_s);
    EXPECT_EQ(f.grid->button(B::Print)->toolTip(), u"Listedeki bilgileri yazıcıya gönder"_s);
    EXPECT_FALSE(f.grid->button(B::Cross)->isEnabled());

    f.window.show();
    EXPECT_FALSE(f.grid->sidePanel()->isVisible());
    f.grid->button(B::Filter)->click(); // nothing while the dataset is closed
    EXPECT_FALSE(f.grid->sidePanel()->isVisible());
    f.ds->open();
    f.grid->button(B::Filter)->click();
    EXPECT_TRUE(f.grid->sidePanel()->isVisible());
    EXPECT_EQ(f.grid->sideTabs()->tabText(0), u"Ara    "_s);
    EXPECT_EQ(f.grid->sideTabs()->tabText(1), u"Filtreleme"_s);
    EXPECT_FALSE(f.grid->sideTabs()->isTabVisible(2));
    f.grid->setGroupStatisticsEnabled(true);
    EXPECT_EQ(f.grid->sideTabs()->tabText(2), u"Grup İstatistik"_s);
    EXPECT_TRUE(f.grid->sideTabs()->isTabVisible(2));
}

TEST(ListGrid, CurrentRowFollowsTheDatasetBothWays)
{
    GridFixture f;
    f.ds->open();
    f.grid->clickHeader(0); // Cem first
    f.grid->setCurrentPos(f.grid->model()->posAtOrdinal(1));
    EXPECT_EQ(f.ds->text(u"AdSoyad"_s), u"Çetin"_s);
    f.ds->locate(u"AdSoyad"_s, u"ZEKİ"_s);
    EXPECT_EQ(f.grid->model()->leafOrdinal(f.grid->view()->currentIndex()), 7);
}

// In a window as narrow as a list tab's, the status panels shrink but keep their digits, and the
// columns start wide enough for their captions (on two lines) and their longest value.
TEST(ListGrid, NarrowGridsKeepTheirDigitsCaptionsAndValues)
{
    GridFixture f(false);
    for (int i = 0; i < 15; ++i)
        f.db->exec(u"INSERT INTO Kisi (AdSoyad, Firma) VALUES (:a, :f)"_s,
                   {{"a", u"Kişi %1"_s.arg(i)}, {"f", i == 7 ? u"Haziran"_s : u"Ocak"_s}});
    QWidget narrow;
    auto* l = new QVBoxLayout(&narrow);
    auto* grid = new ListGrid(&narrow);
    l->addWidget(grid);
    grid->setColumns({{u"Ay"_s, u"Firma"_s, 30}, {u"Prim Ödeme Gün Sayısı"_s, u"Kota"_s, 60}});
    grid->setDataset(f.ds.get());
    narrow.resize(200, 300);
    narrow.show();
    f.ds->open();
    QCoreApplication::processEvents();

    QLabel* count = grid->findChild<QLabel*>(u"StatusPanel0"_s);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->text(), u" Kayıt sayısı : 15"_s);
    EXPECT_GE(count->contentsRect().width(), count->fontMetrics().horizontalAdvance(count->text())) << "the count is cut";
    QLabel* time = grid->findChild<QLabel*>(u"StatusPanel2"_s);
    EXPECT_GE(time->contentsRect().width(), time->fontMetrics().horizontalAdvance(u" Sorgu süresi : 1"_s));

    QHeaderView* header = grid->view()->header();
    const QFontMetrics values(grid->view()->font()), captions(grid->model()->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>());
    EXPECT_GT(grid->columnWidth(0), values.horizontalAdvance(u"Haziran"_s)) << "a month name is cut";
    const QRect wrapped = captions.boundingRect(QRect(0, 0, grid->columnWidth(1) - 8, 1000), Qt::TextWordWrap, u"Prim Ödeme Gün Sayısı"_s);
    EXPECT_LE(wrapped.height(), header->height()) << "the caption does not fit the header";
    EXPECT_LE(wrapped.width(), grid->columnWidth(1) - 8);
}

// "30", a pause of less than a second, "1": the typed prefix is kept and 301 is found.
TEST(ListGrid, IncrementalSearchKeepsWhatWasTypedForASecond)
{
    GridFixture f(false);
    for (const char* name : {"100", "200", "301", "30", "400"})
        f.db->exec(u"INSERT INTO Kisi (AdSoyad) VALUES (:a)"_s, {{"a", QString::fromLatin1(name)}});
    f.ds->open();
    f.window.show();
    f.grid->clickHeader(0);
    GridView* v = f.grid->view();
    v->setFocus();
    // Keys as the window system delivers them, each with the time it was pressed.
    auto press = [&](char key, quint64 at) {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_0 + (key - '0'), Qt::NoModifier, QString(QLatin1Char(key)));
        e.setTimestamp(at);
        QApplication::sendEvent(v, &e);
        return f.ds->text(u"AdSoyad"_s);
    };
    struct Step {
        char key;
        quint64 at;
        const char* found;
    };
    const Step steps[] = {
        {'3', 10'000, "30"},  {'0', 10'150, "30"}, {'1', 10'750, "301"}, // 0.6 s later: still "301"
        {'1', 12'500, "100"},                                            // 1.75 s later: a new search
        {'2', 14'000, "200"},
    };
    for (const Step& s : steps) EXPECT_EQ(press(s.key, s.at), QString::fromLatin1(s.found)) << s.key << " at " << s.at;
}

// "Ömer" must not read "Omer": each row has room above its text for the marks over capitals.
TEST(ListGrid, RowsKeepTheMarksOverCapitals)
{
    GridFixture f;
    f.ds->open();
    f.window.show();
    GridView* v = f.grid->view();
    const QFontMetrics fm(v->font());
    for (const char* name : {"Ömer Ünal", "İsmail Çetin", "Ğ"}) {
        const QRect rect = v->visualRect(f.grid->model()->index(0, 0));
        const int baseline = rect.top() + (rect.height() - fm.height()) / 2 + fm.ascent();
        EXPECT_GE(baseline + fm.tightBoundingRect(QString::fromUtf8(name)).top(), rect.top()) << name;
    }
}

// The grid keeps each column's order between header clicks; every change of the rows, a filter
// narrower or wider than before, a save and a reading again, must still show the rows as they are.
TEST(ListGrid, SortAndGroupsFollowTheRowsAsTheyChange)
{
    GridFixture f;
    f.grid->setGroupSummaries({{u"Maas"_s, SummaryKind::Sum, u"Toplam : "_s}});
    f.ds->open();
    f.grid->clickHeader(0);
    using F = db::FilterExpr;
    auto rename = [&f](const QString& from, const QString& field, const QString& to) {
        ASSERT_TRUE(f.ds->locate(u"AdSoyad"_s, from));
        f.ds->edit();
        f.ds->setValue(field, to);
        f.ds->post();
    };
    struct Step {
        const char* name;
        std::function<void()> act;
        QStringList names;
    };
    const Step steps[] = {
        {"narrower filter", [&] { f.ds->setFilter(F::leaf(F::Op::Equal, u"Firma"_s, u"Çelik"_s)); }, {"Çetin", "ılgaz", "ismet"}},
        {"no filter", [&] { f.ds->setFilter(nullptr); }, {"Cem", "Çetin", "Deniz", "ılgaz", "Irmak", "İsmail", "ismet", "Zeki"}},
        {"a saved row",
         [&] { rename(u"Zeki"_s, u"AdSoyad"_s, u"Ali"_s); },
         {"Ali", "Cem", "Çetin", "Deniz", "ılgaz", "Irmak", "İsmail", "ismet"}},
        {"read again",
         [&] {
             f.db->exec(u"UPDATE Kisi SET AdSoyad = 'Ümit' WHERE AdSoyad = 'Cem'"_s);
             f.ds->requery();
             f.grid->clickHeader(0);
         },
         {"Ali", "Çetin", "Deniz", "ılgaz", "Irmak", "İsmail", "ismet", "Ümit"}},
        {"grouped", [&] { f.grid->groupBy(u"Firma"_s); }, {"Deniz", "Irmak", "Çetin", "ılgaz", "ismet", "Ali", "İsmail", "Ümit"}},
        {"a row moved to another group",
         [&] { rename(u"Ali"_s, u"Firma"_s, u"Ağaç"_s); },
         {"Ali", "Deniz", "Irmak", "Çetin", "ılgaz", "ismet", "İsmail", "Ümit"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(f.names(), s.names);
    }
    ListModel* m = f.grid->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->rowCount(m->index(0, 0)), 3);
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), u"Firma : Ağaç (Kayıt Sayısı : 3; Toplam : 10.750)"_s);
    // A saved amount shows in its group's sum.
    ASSERT_TRUE(f.ds->locate(u"AdSoyad"_s, u"Deniz"_s));
    f.ds->edit();
    f.ds->setValue(u"Maas"_s, 1250);
    f.ds->post();
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), u"Firma : Ağaç (Kayıt Sayısı : 3; Toplam : 11.750)"_s);
}

// Groups within groups: each level in its field's order (descending for the field the list is sorted
// down by), rows of equal values keeping the list's order, and the list's own order back when the
// groups go.
TEST(ListGrid, NestedGroupsKeepTheListsOrderInsideEachLevel)
{
    GridFixture f;
    f.ds->open();
    f.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.window));
    const auto click = [&](int column) { clickCaption(f.grid->view()->header(), column); };
    struct Case {
        const char* name;
        std::function<void()> act;
        QStringList names;
        int groups;
    };
    const Case cases[] = {
        {"by company, descending", [&] { click(1), click(1); }, {"Zeki", "Cem", "İsmail", "ismet", "Çetin", "ılgaz", "Irmak", "Deniz"}, 0},
        {"grouped by code, then company",
         [&] { f.grid->groupBy(u"Kod"_s), f.grid->groupBy(u"Firma"_s); },
         {"Zeki", "Cem", "İsmail", "ismet", "Çetin", "ılgaz", "Irmak", "Deniz"},
         2},
        {"by name inside the groups", [&] { click(0); }, {"Çetin", "ılgaz", "ismet", "Cem", "İsmail", "Zeki", "Deniz", "Irmak"}, 2},
        {"by name descending inside the groups",
         [&] { click(0); },
         {"ismet", "ılgaz", "Çetin", "Zeki", "İsmail", "Cem", "Irmak", "Deniz"},
         2},
        {"the code's groups gone",
         [&] { f.grid->ungroup(u"Kod"_s); },
         {"Irmak", "Deniz", "ismet", "ılgaz", "Çetin", "Zeki", "İsmail", "Cem"},
         3},
        {"no groups", [&] { f.grid->ungroup(u"Firma"_s); }, {"Zeki", "ismet", "İsmail", "Irmak", "ılgaz", "Deniz", "Çetin", "Cem"}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(f.names(), c.names);
        if (c.groups) EXPECT_EQ(f.grid->model()->rowCount(), c.groups);
        // Every group open, its rows shown under it.
        ListModel* m = f.grid->model();
        for (int g = 0; g < m->rowCount(); ++g)
            if (m->isGroup(m->index(g, 0))) EXPECT_TRUE(f.grid->view()->isExpanded(m->index(g, 0)));
    }
}

// In a grid as wide as a settings page's, the selection's hint is read whole: the short texts of
// the other panels leave it their room.
TEST(ListGrid, TheSelectionHintIsWholeBesideShortPanels)
{
    GridFixture f;
    f.grid->resize(760, 400);
    f.ds->open();
    f.window.show();
    GridView* v = f.grid->view();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(f.grid->model()->index(0, 0)).center());
    QTest::mouseClick(v->viewport(), Qt::LeftButton, Qt::ControlModifier, v->visualRect(f.grid->model()->index(2, 0)).center());
    QCoreApplication::processEvents();
    auto* hint = f.grid->findChild<QLabel*>(u"StatusPanel1"_s);
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->text(), u"2 kayıt seçili (Kayıt seçmek için CTRL yada SHIFT tuşunu kullanın)"_s);
    EXPECT_GE(hint->contentsRect().width(), hint->fontMetrics().horizontalAdvance(hint->text())) << "the hint is cut";
}

// A row read again after another program's change is laid out with the ranks kept for the other
// rows; the sorted and grouped list, its group rows and sums are what a list laid out afresh
// shows, and the highlighted row stays.
TEST(ListGrid, ARowReadAgainLaysOutAsAFreshList)
{
    struct Case {
        const char* name;
        QString write;
        qint64 key;
    };
    const Case cases[] = {
        {"the pay alone: the row stays, its group's sum follows", u"UPDATE Kisi SET Maas = 99 WHERE ID = 5"_s, 5},
        {"a name between two others", u"UPDATE Kisi SET AdSoyad = 'Ece' WHERE ID = 1"_s, 1},
        {"a name another person has", u"UPDATE Kisi SET AdSoyad = 'Cem' WHERE ID = 1"_s, 1},
        {"a name emptied", u"UPDATE Kisi SET AdSoyad = NULL WHERE ID = 6"_s, 6},
        {"a new company and pay", u"UPDATE Kisi SET Firma = 'Bakır', Maas = 12 WHERE ID = 2"_s, 2},
        {"a company left empty", u"UPDATE Kisi SET Firma = 'Tirsa' WHERE ID = 7"_s, 7},
        {"a new person", u"INSERT INTO Kisi (ID, AdSoyad, Firma, Maas) VALUES (9, 'Ahmet', 'Tirsa', 10)"_s, 9},
        {"a person deleted", u"DELETE FROM Kisi WHERE ID = 4"_s, 4},
    };
    const auto lines = [](const ListModel& m) {
        QStringList out;
        m.forEachLine([&](const ListModel::Line& l) {
            out << (l.group ? u"%1 %2"_s.arg(l.level).arg(l.text) : m.cellText(l.pos, 0) + u" | "_s + m.cellText(l.pos, 6));
        });
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridFixture f;
        const QList<GroupSummary> sums{{u"Maas"_s, SummaryKind::Sum, u"Toplam : "_s, u"#,###0.00"_s}};
        f.grid->setGroupSummaries(sums);
        f.ds->open();
        f.window.show();
        f.grid->clickHeader(0);
        f.grid->groupBy(u"Firma"_s);
        ASSERT_TRUE(f.ds->locate(u"AdSoyad"_s, u"Çetin"_s));
        f.grid->setCurrentPos(f.ds->recNo());
        {
            db::Database other(f.store.path);
            other.exec(c.write);
        }
        f.ds->refreshRow(c.key);

        ListModel fresh;
        fresh.setDataset(f.ds.get());
        fresh.setColumns(GridFixture::columns());
        fresh.setGroupSummaries(f.grid->model()->groupSummaries());
        fresh.sortBy(u"ADSOYAD"_s, false);
        fresh.setGroupFields({u"Firma"_s});
        EXPECT_EQ(lines(*f.grid->model()).join(u'\n').toStdString(), lines(fresh).join(u'\n').toStdString());
        EXPECT_EQ(f.grid->model()->cellText(f.grid->currentPos(), 0), u"Çetin"_s);
    }
}

// A sort asked for while a long list is still being read waits for the rest with a box that
// says so; "Vazgeç" in it leaves the list unsorted and still reading, a second click waits to the
// end and sorts every row once.
TEST(ListGrid, ASortWaitsForTheRestOfTheListWithAWayOut)
{
    GridFixture f(false);
    {
        db::Database::Transaction tx(*f.db);
        for (int i = 0; i < 300'000; ++i)
            f.db->insertRow(u"INSERT INTO Kisi (AdSoyad, Firma, Kod, Kota) VALUES (?, ?, ?, ?)"_s,
                            {u"Kişi %1"_s.arg(300'000 - i, 6, 10, QChar(u'0')), u"Firma %1"_s.arg(i % 97), u"E"_s, i});
        tx.commit();
    }
    f.window.show();
    f.ds->openFirst(100);
    ASSERT_TRUE(f.ds->isLoading());
    QHeaderView* header = f.grid->view()->header();
    const auto clickFirstHeader = [&] {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(0) + 10, header->height() / 2));
    };

    // The clerk gives up waiting as soon as the box is there.
    bool boxSeen = false;
    QTimer giveUp;
    giveUp.setInterval(0);
    QObject::connect(&giveUp, &QTimer::timeout, [&] {
        auto* box = f.window.findChild<QProgressDialog*>(u"ListeOkunuyor"_s);
        if (!box || !box->isVisible()) return;
        boxSeen = true;
        for (QPushButton* b : box->findChildren<QPushButton*>())
            if (b->text() == u"Vazgeç"_s) QTest::mouseClick(b, Qt::LeftButton);
    });
    giveUp.start();
    clickFirstHeader();
    giveUp.stop();
    EXPECT_TRUE(boxSeen);
    EXPECT_TRUE(f.ds->isLoading());
    EXPECT_TRUE(f.grid->sortText().isEmpty());
    EXPECT_EQ(f.grid->model()->sortField(), QString());
    EXPECT_EQ(f.window.findChild<QProgressDialog*>(u"ListeOkunuyor"_s), nullptr);

    clickFirstHeader();
    EXPECT_FALSE(f.ds->isLoading());
    EXPECT_EQ(f.grid->sortText(), u"[ADSOYAD] ASC "_s);
    const QStringList names = f.names();
    ASSERT_EQ(names.size(), 300'000);
    EXPECT_EQ(names.first(), u"Kişi 000001"_s);
    EXPECT_EQ(names.last(), u"Kişi 300000"_s);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 300'000);
    EXPECT_TRUE(f.boxes.isEmpty());
}

// The side panel's search, filter and statistics are made when the clerk first opens it, and
// then follow what was done before: the search looks in the column sorted last.
TEST(ListGrid, TheSidePanelMadeWhenFirstOpenedFollowsTheSortedColumn)
{
    GridFixture f;
    f.window.show();
    f.ds->open();
    EXPECT_EQ(f.grid->sidePanel()->findChild<QComboBox*>(), nullptr) << "made before it was wanted";
    QHeaderView* header = f.grid->view()->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    QTest::mouseClick(f.grid->button(ListGrid::Button::Filter), Qt::LeftButton);
    ASSERT_TRUE(f.grid->sidePanel()->isVisible());
    SearchPanel* search = f.grid->sidePanel()->findChild<SearchPanel*>();
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->columnList()->currentText(), u"Firma"_s);
    EXPECT_EQ(f.grid->searchPanel(), search);
}
