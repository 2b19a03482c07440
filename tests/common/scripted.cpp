/*
 * The scripted user that tests install: each call records what the program showed or asked in the
 * public lists and answers from the front of a queue the test filled beforehand. An empty queue
 * gives the refusing or cancelling answer, so a test only scripts the answers it expects. One
 * instance serves the whole run through user(), and clear() resets it between tests.
 */
#include "scripted.h"

#include <QComboBox>
#include <QLineEdit>

namespace bv::test {

namespace {
// One queue serves the open, save and folder choices alike, so a test pushes names in the order
// the code asks, whatever the kind of dialog.
QString next(std::deque<QString> &queue)
{
    if (queue.empty())
        return {};
    QString v = queue.front();
    queue.pop_front();
    return v;
}
}  // namespace

void ScriptedInteraction::message(const QString &text, MessageKind kind)
{
    messages.push_back({text, kind});
}

bool ScriptedInteraction::question(const QString &text)
{
    questions.push_back(text);
    if (answers.empty())
        return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<QString> ScriptedInteraction::input(const QString &, const QString &prompt, const QString &, bool)
{
    prompts.push_back(prompt);
    if (inputs.empty())
        return std::nullopt;
    auto v = inputs.front();
    inputs.pop_front();
    return v;
}

QString ScriptedInteraction::openFileName(const QString &, const QString &) { return next(files); }
QString ScriptedInteraction::saveFileName(const QString &, const QString &suggested, const QString &)
{
    suggestedNames << suggested;
    return next(files);
}
QString ScriptedInteraction::folderName(const QString &) { return next(files); }

bool ScriptedInteraction::openWithDesktop(const QString &path)
{
    opened.push_back(path);
    return desktopOpens;
}

void ScriptedInteraction::setClipboardText(const QString &text)
{
    clipboard = text;
}

int ScriptedInteraction::execDialog(QDialog &dialog)
{
    // The object name is recorded before a handler is looked for, so a dialog rejected for want of
    // a handler still shows in shownDialogs.
    shownDialogs.push_back(dialog.objectName());
    if (dialogs.empty())
        return QDialog::Rejected;
    auto handler = dialogs.front();
    dialogs.pop_front();
    return handler(dialog);
}

QDate ScriptedInteraction::today()
{
    return todayValue;
}

bool ScriptedInteraction::showDocument(ShownDocument &document, DocumentAction action)
{
    // Every document is recorded, print or preview; a direct print never takes a preview handler,
    // so handlers are queued only for previews.
    documents.push_back({document.documentName(), document.documentText(), action, document.documentTitle()});
    if (action == DocumentAction::Print)
        return true;
    if (previews.empty())
        return false;
    auto handler = previews.front();
    previews.pop_front();
    return handler(document);
}

QStringList ScriptedInteraction::messageTexts() const
{
    QStringList out;
    for (const Shown &m : messages)
        out << m.text;
    return out;
}

QString ScriptedInteraction::lastMessage() const
{
    return messages.empty() ? QString() : messages.back().text;
}

// Assigning a default object also puts todayValue back to the current date and desktopOpens back
// to true.
void ScriptedInteraction::clear()
{
    *this = ScriptedInteraction();
}

ScriptedInteraction &user()
{
    static ScriptedInteraction scripted;
    return scripted;
}

// setEditText emits neither signal, so both are emitted by hand to reach the slots that react to
// typing and leaving the field.
void complete(QComboBox *box, const QString &text)
{
    box->setEditText(text);
    emit box->lineEdit()->textEdited(text);
    emit box->lineEdit()->editingFinished();
}

}  // namespace bv::test
