/*
 * Drives messageBox through a table of kinds, titles and button sets, answering each box through
 * ModalHelper by a click or by Esc. Each row checks the title, text, icon, button captions,
 * modality and the returned result. captionsOf turns a box's buttons into a sorted list without
 * ampersands, so the comparison does not depend on the order the buttons are laid out. A separate
 * test checks that Return takes Yes, the first button of a Yes/No box.
 */
#include "tests/support/ui/modal_helper.h"

#include "platform/ui/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

using namespace mavren::test;
using namespace mavren::ui;

namespace {

class MessageBoxTest : public WidgetTest {};

// One table row holds the arguments given to messageBox, what the box must show, and how it is
// answered.
struct BoxCase {
    const char* name;
    MessageKind kind;
    QString title;
    MessageButtons buttons;
    // As the rows show, an empty title falls back to a caption chosen by kind, and a Plain box
    // falls back to the application display name.
    QString expectedTitle;
    QMessageBox::Icon icon;
    QStringList captions; // the buttons shown, in order, without "&"
    QString answer;       // the button clicked; empty: Esc
    MessageResult expected;
};

QStringList captionsOf(QMessageBox* box)
{
    QStringList captions;
    for (QAbstractButton* b : box->buttons())
        captions << b->text().remove(QLatin1Char('&'));
    // QMessageBox places buttons by the platform's layout rules rather than in the order given, so
    // both sides are sorted before they are compared.
    captions.sort();
    return captions;
}

} // namespace

TEST_F(MessageBoxTest, ShowsKindTitleButtonsAndGivesTheAnswer)
{
    const std::vector<BoxCase> cases = {
        {"error, own title",
         MessageKind::Error,
         errorTitle(),
         MessageButtons::Ok,
         QStringLiteral(".:: Erro ::."),
         QMessageBox::Critical,
         {"OK"},
         "OK",
         MessageResult::Ok},
        {"error, no title",
         MessageKind::Error,
         QString(),
         MessageButtons::Ok,
         QStringLiteral("Erro"),
         QMessageBox::Critical,
         {"OK"},
         "OK",
         MessageResult::Ok},
        {"warning, Advertência",
         MessageKind::Warning,
         warningTitle(),
         MessageButtons::Ok,
         QStringLiteral(".:: Advertência ::."),
         QMessageBox::Warning,
         {"OK"},
         "",
         MessageResult::Ok},
        {"information, Informação",
         MessageKind::Information,
         informationTitle(),
         MessageButtons::Ok,
         QStringLiteral(".:: Informação ::."),
         QMessageBox::Information,
         {"OK"},
         "OK",
         MessageResult::Ok},
        {"warning, a title of its own",
         MessageKind::Warning,
         QStringLiteral("Atenção"),
         MessageButtons::Ok,
         QStringLiteral("Atenção"),
         QMessageBox::Warning,
         {"OK"},
         "OK",
         MessageResult::Ok},
        {"question yes",
         MessageKind::Question,
         QString(),
         MessageButtons::YesNo,
         QStringLiteral("Confirmação"),
         QMessageBox::Question,
         {"Não", "Sim"},
         "Sim",
         MessageResult::Yes},
        {"question no",
         MessageKind::Question,
         QString(),
         MessageButtons::YesNo,
         QStringLiteral("Confirmação"),
         QMessageBox::Question,
         {"Não", "Sim"},
         "Não",
         MessageResult::No},
        {"question Esc gives No",
         MessageKind::Question,
         QString(),
         MessageButtons::YesNo,
         QStringLiteral("Confirmação"),
         QMessageBox::Question,
         {"Não", "Sim"},
         "",
         MessageResult::No},
        {"three buttons, cancel",
         MessageKind::Question,
         QString(),
         MessageButtons::YesNoCancel,
         QStringLiteral("Confirmação"),
         QMessageBox::Question,
         {"Cancelar", "Não", "Sim"},
         "Cancelar",
         MessageResult::Cancel},
        {"three buttons, Esc gives Cancel",
         MessageKind::Question,
         QString(),
         MessageButtons::YesNoCancel,
         QStringLiteral("Confirmação"),
         QMessageBox::Question,
         {"Cancelar", "Não", "Sim"},
         "",
         MessageResult::Cancel},
        {"three buttons, no",
         MessageKind::Question,
         QString(),
         MessageButtons::YesNoCancel,
         QStringLiteral("Confirmação"),
         QMessageBox::Question,
         {"Cancelar", "Não", "Sim"},
         "Não",
         MessageResult::No},
        {"plain",
         MessageKind::Plain,
         QString(),
         MessageButtons::Ok,
         QGuiApplication::applicationDisplayName(),
         QMessageBox::NoIcon,
         {"OK"},
         "OK",
         MessageResult::Ok},
    };
    for (const BoxCase& c : cases) {
        // SCOPED_TRACE adds the row's name to any failure raised in this pass.
        SCOPED_TRACE(c.name);
        const QString text = QStringLiteral("Operação não realizada!\nCadastro de origem deve ser informado.");
        // Each row gets a fresh helper, so a step left over from one row cannot answer the next
        // row's box.
        ModalHelper modals;
        // The step is queued before messageBox runs, because the box blocks in its own event loop
        // and only the helper, working inside that loop, can answer it. The check returns a
        // non-empty reason on a mismatch and an empty string when the box passes.
        auto& step = modals.next().is<QMessageBox>().title(c.expectedTitle).text(text).check([&](QWidget* w) {
            auto* box = static_cast<QMessageBox*>(w);
            if (box->icon() != c.icon)
                return QStringLiteral("icon %1").arg(box->icon());
            QStringList expected = c.captions;
            expected.sort();
            if (captionsOf(box) != expected)
                return QStringLiteral("buttons %1").arg(captionsOf(box).join(','));
            if (!box->isModal())
                return QStringLiteral("not modal");
            return QString();
        });
        // An empty answer means Esc. The rows expect Esc to give Ok for a single OK button, No for
        // Yes/No, and Cancel for Yes/No/Cancel.
        if (c.answer.isEmpty())
            step.call([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
        else
            step.click(c.answer);
        EXPECT_EQ(messageBox(c.kind, c.title, text, c.buttons), c.expected);
        // allDone confirms that the step was used, so a row whose box never opened fails here.
        EXPECT_TRUE(modals.allDone());
    }
}

TEST_F(MessageBoxTest, EnterTakesTheFirstButton)
{
    ModalHelper modals;
    // No title or text check is queued, because only the default button matters here.
    modals.next().call([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    EXPECT_EQ(
        messageBox(MessageKind::Question, QString(), QStringLiteral("Deseja excluir registro?"), MessageButtons::YesNo),
        MessageResult::Yes);
}
