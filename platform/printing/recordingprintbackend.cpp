/*
 * Stands in for a print backend in tests. Printer dialogs take their answers from a queue, in
 * order, and each successful print is stored so that operations() can list its pages as text.
 */
#include "platform/printing/recordingprintbackend.h"

namespace zv {

void RecordingPrintBackend::queueDialog(bool confirm, std::optional<PrintSetup> choice)
{
    m_answers.append({confirm, std::move(choice)});
}

bool RecordingPrintBackend::printerDialog(PrintSetup& setup, QWidget*)
{
    // Counted even when no answer is queued.
    ++m_dialogsShown;
    if (m_answers.isEmpty())
        return false;
    const Answer answer = m_answers.takeFirst();
    // A confirmation without a choice leaves setup as it was.
    if (answer.confirm && answer.choice)
        setup = *answer.choice;
    return answer.confirm;
}

PrintOutcome RecordingPrintBackend::print(const PrintSetup& setup, const std::vector<PrintPage>& pages,
                                          const QString& title)
{
    PrintOutcome outcome;
    // The failure text is used once, and the failed document is not recorded.
    if (!failNextPrint.isEmpty()) {
        outcome.text = failNextPrint;
        failNextPrint.clear();
        return outcome;
    }
    m_documents.append({setup, title, pages});
    outcome.ok = true;
    return outcome;
}

QStringList RecordingPrintBackend::operations(int document) const
{
    QStringList lines;
    // An unknown index gives an empty list.
    if (document < 0 || document >= m_documents.size())
        return lines;
    const auto& pages = m_documents.at(document).pages;
    for (size_t i = 0; i < pages.size(); ++i) {
        lines << QStringLiteral("page %1").arg(i + 1);
        lines << describe(pages[i]);
    }
    return lines;
}

} // namespace zv
