#pragma once
// A keyring of the test run's own, installed for every test so that no test
// reaches the desktop's keyring; a test may make it stop answering.
#include "keyring.h"

#include <QMap>

namespace bv::test {

class FakeKeyring : public Keyring {
public:
    QMap<QString, QString> entries;
    bool answers = true;

    Answer read(const QString &key, QString *secret) override
    {
        if (!answers)
            return Answer::Unavailable;
        if (!entries.contains(key))
            return Answer::NotFound;
        *secret = entries.value(key);
        return Answer::Ok;
    }
    Answer write(const QString &key, const QString &secret) override
    {
        if (!answers)
            return Answer::Unavailable;
        entries.insert(key, secret);
        return Answer::Ok;
    }
    Answer remove(const QString &key) override
    {
        if (!answers)
            return Answer::Unavailable;
        return entries.remove(key) ? Answer::Ok : Answer::NotFound;
    }
};

// The fake keyring of the run, emptied and answering at the start of each test.
FakeKeyring &fakeKeyring();

}  // namespace bv::test
