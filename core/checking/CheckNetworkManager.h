#pragma once

class QNetworkAccessManager;

// The network manager a check fetches its pages through. A checking thread
// keeps one for its whole life, so that from one check to the next the
// connection to an engine (or to a proxy) stays open instead of being made
// again for every keyword, and no manager with its own network thread is
// built and torn down per check. Each check still starts as if on a manager
// of its own: no cookie of an earlier check, the application's proxy until
// the check chooses one, redirects left to the check.
//
// The GUI thread gets no kept manager (it would outlive the application
// object): checks run there use one made for the check.
class CheckNetworkManager
{
public:
    CheckNetworkManager();
    ~CheckNetworkManager();

    CheckNetworkManager(const CheckNetworkManager&) = delete;
    CheckNetworkManager& operator=(const CheckNetworkManager&) = delete;

    QNetworkAccessManager& manager() { return *m_manager; }

private:
    QNetworkAccessManager* m_manager = nullptr;
    bool m_owned = false;
};
