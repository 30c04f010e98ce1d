/*
 * Reads, writes and deletes one password through QtKeychain. Its jobs work asynchronously, so
 * runJob waits for each in a local event loop, and resultOf then turns the job's error into a
 * Status.
 */
#include "support/password_store.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>

namespace zul::support {

namespace {

// Runs a keychain job to its end.
void runJob(QKeychain::Job &job)
{
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    // The jobs live on the caller's stack and are still asked for their error and text after
    // finishing, so they must not delete themselves.
    job.setAutoDelete(false);
    // Without a secure store the job fails instead of falling back to plain text storage.
    job.setInsecureFallback(false);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

PasswordStore::Result resultOf(const QKeychain::Job &job)
{
    switch (job.error()) {
    case QKeychain::NoError:
        return {};
    case QKeychain::EntryNotFound:
        return {PasswordStore::Status::NotFound, {}, {}};
    default:
        // Without a running credential service every call fails, usually with
        // OtherError rather than NoBackendAvailable: the store is unusable.
        return {PasswordStore::Status::Unavailable, {}, job.errorString()};
    }
}

} // namespace

PasswordStore::PasswordStore(const QString &service, const QString &key)
    : m_service(service), m_key(key)
{
}

PasswordStore::Result PasswordStore::read() const
{
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(m_key);
    runJob(job);
    Result result = resultOf(job);
    if (result.status == Status::Ok)
        result.password = job.textData();
    return result;
}

PasswordStore::Result PasswordStore::write(const QString &password) const
{
    if (password.isEmpty()) {
        QKeychain::DeletePasswordJob job(m_service);
        job.setKey(m_key);
        runJob(job);
        Result result = resultOf(job);
        // An entry that was not there is as good as deleted, so NotFound counts as Ok here.
        return result.status == Status::NotFound ? Result{} : result;
    }
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(m_key);
    job.setTextData(password);
    runJob(job);
    return resultOf(job);
}

} // namespace zul::support
