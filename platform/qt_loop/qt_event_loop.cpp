// The thread's event loop on the toolkit: in place from the moment an application object is made until
// it is destroyed, in every process that loads this library. What it makes belongs to the application
// object and goes with it.
#include <qvplatform/event_loop.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

namespace qv::loop {
namespace {

QEventLoop::ProcessEventsFlags qtFlags(unsigned flags) {
    QEventLoop::ProcessEventsFlags qt = QEventLoop::AllEvents;
    if ((flags & kWaitForMore) != 0) {
        qt |= QEventLoop::WaitForMoreEvents;
    }
    if ((flags & kExcludeUserInput) != 0) {
        qt |= QEventLoop::ExcludeUserInputEvents;
    }
    return qt;
}

// A handle over an object the application owns.
template <typename Base, typename Object> class Owned : public Base {
public:
    explicit Owned(Object* object) : m_object(object) {}
    ~Owned() override { delete m_object; }
    bool alive() const override { return !m_object.isNull(); }

protected:
    QPointer<Object> m_object;
};

class QtWatch final : public Owned<Watch, QSocketNotifier> {
public:
    QtWatch(int fd, std::function<void()> onReadable)
        : Owned(new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance())) {
        QObject::connect(m_object.data(), &QSocketNotifier::activated, std::move(onReadable));
    }
    void setEnabled(bool enabled) override {
        if (m_object != nullptr && m_object->isEnabled() != enabled) {
            m_object->setEnabled(enabled);
        }
    }
    bool enabled() const override { return m_object != nullptr && m_object->isEnabled(); }
};

class QtTimer final : public Owned<Timer, QTimer> {
public:
    QtTimer(Repeat repeat, Precision precision, std::function<void()> onTimeout)
        : Owned(new QTimer(QCoreApplication::instance())) {
        m_object->setSingleShot(repeat == Repeat::Once);
        m_object->setTimerType(precision == Precision::Precise ? Qt::PreciseTimer : Qt::CoarseTimer);
        QObject::connect(m_object.data(), &QTimer::timeout, std::move(onTimeout));
    }
    void start(int milliseconds) override {
        if (m_object != nullptr) {
            m_object->start(milliseconds);
        }
    }
    void stop() override {
        if (m_object != nullptr) {
            m_object->stop();
        }
    }
    bool active() const override { return m_object != nullptr && m_object->isActive(); }
};

// The posted calls are queued calls on an object of their own: they are dropped with it.
class QtPoster final : public Owned<Poster, QObject> {
public:
    QtPoster() : Owned(new QObject(QCoreApplication::instance())) {}
    void post(std::function<void()> call) override {
        if (m_object != nullptr) {
            QMetaObject::invokeMethod(m_object.data(), std::move(call), Qt::QueuedConnection);
        }
    }
};

class QtHook final : public Owned<Handle, QObject> {
public:
    explicit QtHook(std::function<void()> hook) : Owned(new QObject(QCoreApplication::instance())) {
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, m_object.data(),
                         std::move(hook));
    }
};

class QtNestedRun final : public NestedRun {
public:
    void exec(unsigned flags) override { m_loop.exec(qtFlags(flags)); }
    void quit() override { m_loop.quit(); }

private:
    QEventLoop m_loop;
};

class QtLoop final : public Loop {
public:
    std::unique_ptr<Watch> watchReadable(int fd, std::function<void()> onReadable) override {
        return std::make_unique<QtWatch>(fd, std::move(onReadable));
    }
    std::unique_ptr<Timer> makeTimer(Repeat repeat, Precision precision, std::function<void()> onTimeout) override {
        return std::make_unique<QtTimer>(repeat, precision, std::move(onTimeout));
    }
    std::unique_ptr<Poster> makePoster() override { return std::make_unique<QtPoster>(); }
    std::unique_ptr<Handle> beforeWaiting(std::function<void()> hook) override {
        return std::make_unique<QtHook>(std::move(hook));
    }
    std::unique_ptr<NestedRun> makeNestedRun() override { return std::make_unique<QtNestedRun>(); }
    void processEvents(unsigned flags) override { QCoreApplication::processEvents(qtFlags(flags)); }
};

QtLoop s_loop;
Loop* s_before = nullptr;

void leave() {
    install(s_before);
}

// Called by every application object's constructor (also by one that exists as the library loads).
void enter() {
    s_before = install(&s_loop);
    qAddPostRoutine(leave); // called once, by the destructor
}
Q_COREAPP_STARTUP_FUNCTION(enter)

} // namespace
} // namespace qv::loop
