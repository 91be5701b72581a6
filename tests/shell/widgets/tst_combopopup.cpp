#include "shell/widgets/theme.h"
#include "tests/support/testmain.h"
#include "tests/support/waitlimit.h"

#include <QComboBox>
#include <QFont>
#include <QImage>
#include <QListView>
#include <QPointer>
#include <QStyledItemDelegate>

// The lists the forms give their drop-down boxes: in the box's pop-up, showing the box's items,
// drawn as a list handed over the toolkit's own way is drawn, and not measured item by item on the
// way (each measure shapes the text of every item).
namespace {

class MeasureCount : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        ++measured;
        return QStyledItemDelegate::sizeHint(option, index);
    }
    mutable int measured = 0;
};

// A page styled as the forms are: a list moved anywhere under it is restyled.
struct StyledPage
{
    StyledPage()
    {
        page.setStyleSheet(QStringLiteral("QComboBox{color: rgb(255, 255, 255);}"));
        box = new QComboBox(&page);
        box->setFont(QFont(QStringLiteral("Sans Serif"), 11));
        box->addItems({QStringLiteral("10 seconds"), QStringLiteral("30 seconds"),
                       QStringLiteral("1 minute"), QStringLiteral("5 minutes")});
    }
    QWidget page;
    QComboBox *box;
};

QImage openList(QComboBox *box)
{
    box->showPopup();
    const QImage picture = box->view()->grab().toImage();
    box->hidePopup();
    return picture;
}

} // namespace

class TestComboPopup : public QObject
{
    Q_OBJECT
private slots:
    void handedOverWithoutMeasuring_data()
    {
        QTest::addColumn<bool>("movedFirst");
        QTest::newRow("moved into the pop-up first") << true;
        // What the move saves: the box moves the list itself once the list holds its items.
        QTest::newRow("handed over directly") << false;
    }

    void handedOverWithoutMeasuring()
    {
        QFETCH(bool, movedFirst);
        StyledPage form;
        QPointer<QAbstractItemView> ownList = form.box->view();
        QWidget *popup = ownList->parentWidget();
        auto *list = new QListView;
        auto *measure = new MeasureCount(list);
        list->setItemDelegate(measure);
        if (movedFirst)
            Theme::SetComboView(form.box, list);
        else
            form.box->setView(list);

        QCOMPARE(form.box->view(), list);
        QCOMPARE(list->parentWidget(), popup);
        QCOMPARE(list->model(), form.box->model());
        QVERIFY(ownList.isNull());
        QCOMPARE(measure->measured == 0, movedFirst);
    }

    // The box's list as the forms made it before: made on the box, handed over, its sheet set
    // afterwards. Fonts, sheet and the open list's picture are the same.
    void sameListAsHandedOverByTheBox()
    {
        StyledPage before;
        before.box->setView(new QListView(before.box));
        before.box->view()->setStyleSheet(Theme::ComboListStyle());
        StyledPage now;
        Theme::UseComboList(now.box);

        // A font change after the form is built, as the start-up font scaling makes.
        for (QComboBox *box : {before.box, now.box})
            box->setFont(QFont(QStringLiteral("Sans Serif"), 10));
        QAbstractItemView *was = before.box->view();
        QAbstractItemView *is = now.box->view();
        QVERIFY(qobject_cast<QListView *>(is));
        QCOMPARE(is->styleSheet(), was->styleSheet());
        QCOMPARE(is->font(), was->font());
        QCOMPARE(is->viewport()->font(), was->viewport()->font());
        before.page.show();
        now.page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&now.page, WaitLimit::ExpectedMs));
        QCOMPARE(openList(now.box), openList(before.box));
    }
};

ZR35_TEST_MAIN(TestComboPopup)
#include "tst_combopopup.moc"
