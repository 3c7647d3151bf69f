// The cursors of realised controls. A registered screen cursor becomes one native cursor, made
// the first time a control shows it and shared by every control that shows the same index (the
// strip's thousands of tiles share the hand); the hosts are known by the index they show, so a
// change of one index's cursor reaches only them.
#include <QCursor>
#include <QPixmap>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_gdi_objects.h"
#include "platform/qt/qt_ui_hosts.h"
#include "platform/ui/qt_screen.h"
#include "platform/ui/screen.h"

namespace plat::qt {

namespace {

struct CachedCursor {
  HCURSOR handle;  // what the index held when the cursor was made
  QCursor cursor;
};

// Never destroyed: the cursors may outlive the application object at exit.
std::unordered_map<int, CachedCursor>& Cache() {
  static auto* cache = new std::unordered_map<int, CachedCursor>;
  return *cache;
}

struct ShownCursors {
  std::unordered_map<int, std::unordered_set<WidgetHost*>> hosts_by_index;
  std::unordered_map<WidgetHost*, int> index_of_host;
};

ShownCursors& Shown() {
  static auto* shown = new ShownCursors;
  return *shown;
}

std::size_t g_native_cursors_made = 0;
std::size_t g_cursors_taken = 0;

bool StandardShape(TCursor index, Qt::CursorShape& shape) {
  switch (index) {
    case crDefault:
    case crArrow:
      shape = Qt::ArrowCursor;
      return true;
    case crNone:
      shape = Qt::BlankCursor;
      return true;
    case crCross:
      shape = Qt::CrossCursor;
      return true;
    case crIBeam:
      shape = Qt::IBeamCursor;
      return true;
    case crSizeNESW:
      shape = Qt::SizeBDiagCursor;
      return true;
    case crSizeNS:
      shape = Qt::SizeVerCursor;
      return true;
    case crSizeNWSE:
      shape = Qt::SizeFDiagCursor;
      return true;
    case crSizeWE:
      shape = Qt::SizeHorCursor;
      return true;
    case crUpArrow:
      shape = Qt::UpArrowCursor;
      return true;
    case crHourGlass:
    case crSQLWait:
      shape = Qt::WaitCursor;
      return true;
    case crAppStart:
      shape = Qt::BusyCursor;
      return true;
    case crNo:
    case crNoDrop:
      shape = Qt::ForbiddenCursor;
      return true;
    case crHelp:
      shape = Qt::WhatsThisCursor;
      return true;
    case crHandPoint:
      shape = Qt::PointingHandCursor;
      return true;
    case crSizeAll:
      shape = Qt::SizeAllCursor;
      return true;
    case crHSplit:
      shape = Qt::SplitHCursor;
      return true;
    case crVSplit:
      shape = Qt::SplitVCursor;
      return true;
    default:
      return false;
  }
}

QCursor MakeNativeCursor(HCURSOR handle) {
  if (handle != nullptr) {
    const QImage& image = CursorImage(handle);
    if (!image.isNull()) {
      ++g_native_cursors_made;
      TPoint hot = CursorHotSpot(handle);
      return QCursor(QPixmap::fromImage(image), hot.x, hot.y);
    }
  }
  return QCursor(Qt::ArrowCursor);
}

// Every host that shows one of the indexes, taken out first: taking a cursor may make or forget
// hosts.
void Refresh(const std::vector<WidgetHost*>& hosts) {
  for (WidgetHost* host : hosts) host->CursorChanged();
}

}  // namespace

QCursor CursorFor(TCursor index) {
  if (Screen != nullptr && Screen->Cursor() != crDefault) index = Screen->Cursor();
  Qt::CursorShape shape;
  if (StandardShape(index, shape)) return QCursor(shape);
  if (Screen == nullptr) return QCursor(Qt::ArrowCursor);
  HCURSOR handle = Screen->Cursors(index);
  auto it = Cache().find(index);
  if (it == Cache().end() || it->second.handle != handle)
    it = Cache().insert_or_assign(index, CachedCursor{handle, MakeNativeCursor(handle)}).first;
  return it->second.cursor;
}

void ShowCursorOf(WidgetHost* host) {
  const int index = host->control()->Cursor();
  ShownCursors& shown = Shown();
  auto [it, added] = shown.index_of_host.try_emplace(host, index);
  if (!added && it->second != index) {
    shown.hosts_by_index[it->second].erase(host);
    it->second = index;
  }
  shown.hosts_by_index[index].insert(host);
  ++g_cursors_taken;
  host->widget()->setCursor(CursorFor(static_cast<TCursor>(index)));
}

void ForgetCursorOf(WidgetHost* host) {
  ShownCursors& shown = Shown();
  auto it = shown.index_of_host.find(host);
  if (it == shown.index_of_host.end()) return;
  auto hosts = shown.hosts_by_index.find(it->second);
  if (hosts != shown.hosts_by_index.end()) {
    hosts->second.erase(host);
    if (hosts->second.empty()) shown.hosts_by_index.erase(hosts);
  }
  shown.index_of_host.erase(it);
}

std::size_t NativeCursorsMade() {
  return g_native_cursors_made;
}

std::size_t CursorsTaken() {
  return g_cursors_taken;
}

}  // namespace plat::qt

namespace plat {

HCURSOR DefaultCursor() {
  // No picture of its own: a cursor without one shows as the arrow.
  static CursorObject arrow;
  return &arrow;
}

void CursorChanged(int index) {
  qt::Cache().erase(index);
  auto& hosts_by_index = qt::Shown().hosts_by_index;
  auto it = hosts_by_index.find(index);
  if (it == hosts_by_index.end()) return;
  qt::Refresh(std::vector<qt::WidgetHost*>(it->second.begin(), it->second.end()));
}

void CursorsChanged() {
  std::vector<qt::WidgetHost*> hosts;
  for (const auto& [host, index] : qt::Shown().index_of_host) hosts.push_back(host);
  qt::Refresh(hosts);
}

void ForgetCursors() {
  qt::Cache().clear();
}

}  // namespace plat
