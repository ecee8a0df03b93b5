/*
 * Builds the list of subjects once and answers lookups from it by key.
 */
#include "generator/SubjectText.h"

#include "generator/texts/SubjectTexts.h"

namespace pagora::storegen {

namespace {

const QList<SubjectText> &allSubjects()
{
    // Built on first use and kept until the program ends, so the references subjectText() hands
    // out stay valid.
    static const QList<SubjectText> subjects = {
        texts::calculus(),   texts::physics(),    texts::algorithms(), texts::economics(),
        texts::psychology(), texts::literature(), texts::statistics(), texts::chemistry(),
        texts::biology(),    texts::sociology(),  texts::history(),    texts::logic(),
    };
    return subjects;
}

} // namespace

const SubjectText &subjectText(const QString &key)
{
    const QList<SubjectText> &subjects = allSubjects();
    for (const SubjectText &subject : subjects) {
        if (subject.key == key)
            return subject;
    }
    // Relies on the list not being empty; calculus stands first, so it serves unknown keys.
    return subjects.first();
}

QStringList subjectKeys()
{
    QStringList keys;
    for (const SubjectText &subject : allSubjects())
        keys.append(subject.key);
    return keys;
}

} // namespace pagora::storegen
