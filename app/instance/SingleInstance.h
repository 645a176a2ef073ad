#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QLockFile;

namespace app::instance {

class InstanceServer;

// One Tabula per user: a start while another runs hands its files to the
// running one and ends. A lock file in the user's runtime folder decides
// which of two programs starting at once serves; the other hands over to it.
// A program that cannot reach a live one within a few seconds carries on
// alone; one that ended without cleaning up is taken over.
class SingleInstance {
  public:
    enum class Role {
        Serving,     // this program runs and takes the files of later starts
        HandedOver,  // a running program took the files: this one ends
        Alone,       // runs without handing over or serving
    };

    // Works in `folder`, which only this user may enter (the runtime folder).
    explicit SingleInstance(QString folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The user's runtime folder; empty when there is none that is safe.
    static QString DefaultFolder();

    // Serves, or hands `files` (relative to `workingFolder`) to the program
    // that serves.
    Role Start(const QStringList& files, const QString& workingFolder);
    // While serving: the server, to be given its handler.
    InstanceServer* Server() const { return server_.get(); }

    QString SocketPath() const;
    QString LockPath() const;

  private:
    bool TrySend(const QByteArray& message) const;

    QString folder_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<InstanceServer> server_;
};

}  // namespace app::instance
