#pragma once

#include <QList>
#include <QtAlgorithms>

#include <utility>

// Holds objects a store loader made (they have the store as Qt parent and the
// store never deletes them) and deletes them when it goes, so that a window or
// a report that loads for itself frees what it loaded:
//
//     const OwnedObjects<EngineItem> rows(store->enginesInDateRange(...));
//     for (const EngineItem* row : rows) ...
//
// take() hands the objects over to a new owner instead.
template <class T>
class OwnedObjects
{
public:
    OwnedObjects() = default;
    explicit OwnedObjects(QList<T*> objects) : m_objects(std::move(objects)) {}
    ~OwnedObjects() { clear(); }

    OwnedObjects(const OwnedObjects&) = delete;
    OwnedObjects& operator=(const OwnedObjects&) = delete;
    OwnedObjects(OwnedObjects&& other) noexcept : m_objects(std::exchange(other.m_objects, {})) {}
    OwnedObjects& operator=(OwnedObjects&& other) noexcept
    {
        if (this != &other) {
            clear();
            m_objects = std::exchange(other.m_objects, {});
        }
        return *this;
    }

    // Deletes the held objects and holds these instead.
    void reset(QList<T*> objects = {})
    {
        clear();
        m_objects = std::move(objects);
    }
    QList<T*> take() { return std::exchange(m_objects, {}); }

    const QList<T*>& list() const { return m_objects; }
    qsizetype size() const { return m_objects.size(); }
    bool isEmpty() const { return m_objects.isEmpty(); }
    T* at(qsizetype i) const { return m_objects.at(i); }
    auto begin() const { return m_objects.cbegin(); }
    auto end() const { return m_objects.cend(); }

private:
    void clear()
    {
        // Deleting through a pointer to a type only declared here would free
        // the memory without running its destructor: a QObject would stay
        // listed under its parent, which then deletes it a second time.
        static_assert(sizeof(T) > 0, "OwnedObjects needs the full declaration of its type");
        qDeleteAll(m_objects);
        m_objects.clear();
    }

    QList<T*> m_objects;
};
