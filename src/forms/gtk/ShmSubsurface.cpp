#include "forms/gtk/ShmSubsurface.h"

#include <gdk/gdkwayland.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace forms::gtk {

namespace {

// wl_surface.set_buffer_scale came with version 3, damage in buffer pixels with version 4.
constexpr uint32_t kBufferScaleVersion = 3, kDamageBufferVersion = 4;

// The compositor's globals that the buffers and subsurfaces need, bound once for the display on a
// registry of their own and kept with it.  GDK binds its own, and hands none but the compositor
// out.
struct Globals {
  wl_compositor* compositor = nullptr;
  uint32_t compositorVersion = 0;
  wl_subcompositor* subcompositor = nullptr;
  wl_shm* shm = nullptr;

  Globals() = default;
  Globals(const Globals&) = delete;
  Globals& operator=(const Globals&) = delete;
  // As GDK's display is disposed, while its connection is still open.
  ~Globals() {
    if (shm) wl_shm_destroy(shm);
    if (subcompositor) wl_subcompositor_destroy(subcompositor);
    if (compositor) wl_compositor_destroy(compositor);
  }
};

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface* interface, uint32_t version) {
  return static_cast<T*>(wl_registry_bind(registry, name, interface, version));
}

void OnGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
              uint32_t version) {
  auto* globals = static_cast<Globals*>(data);
  if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !globals->compositor &&
      version >= kBufferScaleVersion) {
    globals->compositorVersion = std::min(version, kDamageBufferVersion);
    globals->compositor =
        Bind<wl_compositor>(registry, name, &wl_compositor_interface, globals->compositorVersion);
  } else if (std::strcmp(interface, wl_subcompositor_interface.name) == 0 &&
             !globals->subcompositor) {
    globals->subcompositor = Bind<wl_subcompositor>(registry, name, &wl_subcompositor_interface, 1);
  } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !globals->shm) {
    globals->shm = Bind<wl_shm>(registry, name, &wl_shm_interface, 1);
  }
}

void OnGlobalRemove(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener{&OnGlobal, &OnGlobalRemove};

// Binds them on a queue of its own, so that the round trips dispatch nothing of GDK's, then moves
// them to GDK's queue.
void BindGlobals(wl_display* display, Globals& globals) {
  const UniqueWlEventQueue queue(wl_display_create_queue(display));
  if (!queue) return;
  auto* wrapper = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
  if (!wrapper) return;
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue.get());
  const UniqueWlRegistry registry(wl_display_get_registry(wrapper));
  wl_proxy_wrapper_destroy(wrapper);
  if (!registry) return;
  wl_registry_add_listener(registry.get(), &kRegistryListener, &globals);
  // The globals announced, then whatever binding them brought (wl_shm lists its formats).
  if (wl_display_roundtrip_queue(display, queue.get()) < 0 ||
      wl_display_roundtrip_queue(display, queue.get()) < 0)
    return;
  for (void* proxy : {static_cast<void*>(globals.compositor),
                      static_cast<void*>(globals.subcompositor), static_cast<void*>(globals.shm)})
    if (proxy) wl_proxy_set_queue(static_cast<wl_proxy*>(proxy), nullptr);
}

// The display's globals; null where it is no Wayland compositor's.
const Globals* GlobalsOf(GdkDisplay* display) {
  static const char* const kKey = "forms-gtk-wayland-globals";
  if (!display || !GDK_IS_WAYLAND_DISPLAY(display)) return nullptr;
  if (auto* kept = static_cast<const Globals*>(g_object_get_data(G_OBJECT(display), kKey)))
    return kept;
  auto* globals = new Globals;
  g_object_set_data_full(G_OBJECT(display), kKey, globals,
                         [](gpointer g) { delete static_cast<Globals*>(g); });
  BindGlobals(gdk_wayland_display_get_wl_display(display), *globals);
  return globals;
}

// A file descriptor closed with its owner.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int Get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<ShmBuffer> ShmBuffer::Make(GdkDisplay* display, int width, int height) {
  const Globals* globals = GlobalsOf(display);
  if (!globals || !globals->shm || width <= 0 || height <= 0) return nullptr;
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (stride <= 0) return nullptr;
  const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(height);
  const Descriptor memory(memfd_create("pinewink-picture", MFD_CLOEXEC));
  if (memory.Get() < 0 || ftruncate(memory.Get(), static_cast<off_t>(size)) != 0) return nullptr;
  void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, memory.Get(), 0);
  if (mapped == MAP_FAILED) return nullptr;
  std::unique_ptr<ShmBuffer> buffer(new ShmBuffer(mapped, size, width, height, stride));
  // The buffer keeps the pool's memory in the compositor; the pool itself is needed no more.
  const UniqueWlShmPool pool(
      wl_shm_create_pool(globals->shm, memory.Get(), static_cast<int32_t>(size)));
  if (!pool) return nullptr;
  buffer->buffer_.reset(
      wl_shm_pool_create_buffer(pool.get(), 0, width, height, stride, WL_SHM_FORMAT_ARGB8888));
  buffer->surface_.reset(cairo_image_surface_create_for_data(
      static_cast<unsigned char*>(mapped), CAIRO_FORMAT_ARGB32, width, height, stride));
  if (!buffer->buffer_ || cairo_surface_status(buffer->surface_.get()) != CAIRO_STATUS_SUCCESS)
    return nullptr;
  return buffer;
}

ShmBuffer::ShmBuffer(void* memory, size_t size, int width, int height, int stride)
    : memory_(memory), size_(size), width_(width), height_(height), stride_(stride) {}

ShmBuffer::~ShmBuffer() {
  surface_.reset();
  buffer_.reset();  // the compositor keeps what it still shows
  munmap(memory_, size_);
}

imaging::PixelRows ShmBuffer::Pixels() const {
  cairo_surface_flush(surface_.get());  // whatever cairo still holds of a drawing
  const std::span<const uint32_t> words(static_cast<const uint32_t*>(memory_),
                                        size_ / sizeof(uint32_t));
  return imaging::PixelRows{words, width_, height_, stride_ / static_cast<int>(sizeof(uint32_t))};
}

std::unique_ptr<Subsurface> Subsurface::Make(GdkWindow* window) {
  if (!window) return nullptr;
  GdkDisplay* display = gdk_window_get_display(window);
  const Globals* globals = GlobalsOf(display);
  if (!globals || !globals->compositor || !globals->subcompositor) return nullptr;
  wl_surface* parent = gdk_wayland_window_get_wl_surface(window);
  if (!parent) return nullptr;
  UniqueWlSurface surface(wl_compositor_create_surface(globals->compositor));
  if (!surface) return nullptr;
  UniqueWlSubsurface role(
      wl_subcompositor_get_subsurface(globals->subcompositor, surface.get(), parent));
  if (!role) return nullptr;
  wl_subsurface_set_position(role.get(), 0, 0);
  wl_subsurface_set_desync(role.get());
  // An empty input region: the pointer passes through to the window beneath, which has the
  // outline as its own.
  if (const UniqueWlRegion none(wl_compositor_create_region(globals->compositor)); none)
    wl_surface_set_input_region(surface.get(), none.get());
  wl_surface_commit(surface.get());
  return std::unique_ptr<Subsurface>(
      new Subsurface(gdk_wayland_display_get_wl_display(display), std::move(surface),
                     std::move(role), globals->compositorVersion >= kDamageBufferVersion));
}

Subsurface::Subsurface(wl_display* display, UniqueWlSurface surface, UniqueWlSubsurface role,
                       bool damagesBuffer)
    : display_(display),
      surface_(std::move(surface)),
      role_(std::move(role)),
      damagesBuffer_(damagesBuffer) {}

Subsurface::~Subsurface() {
  role_.reset();  // unmapped at once
  surface_.reset();
  wl_display_flush(display_);
}

void Subsurface::Show(const ShmBuffer& buffer, int scale, std::span<const imaging::Rect> changed) {
  if (synchronized_) {
    wl_subsurface_set_desync(role_.get());
    synchronized_ = false;
  }
  if (scale != scale_) {
    wl_surface_set_buffer_scale(surface_.get(), scale);
    scale_ = scale;
  }
  wl_surface_attach(surface_.get(), buffer.Buffer(), 0, 0);
  for (const imaging::Rect& r : changed) {
    if (damagesBuffer_) {
      wl_surface_damage_buffer(surface_.get(), r.left, r.top, r.right - r.left, r.bottom - r.top);
    } else {
      // In the surface's logical pixels: every one that holds a changed buffer pixel.
      const int32_t left = r.left / scale, top = r.top / scale;
      wl_surface_damage(surface_.get(), left, top, (r.right + scale - 1) / scale - left,
                        (r.bottom + scale - 1) / scale - top);
    }
  }
  wl_surface_commit(surface_.get());
  wl_display_flush(display_);
}

void Subsurface::HideWithTheWindowsNextFrame() {
  // Synchronized, the commit waits for the window's; desynchronized again only at the next Show,
  // long after that frame went.
  wl_subsurface_set_sync(role_.get());
  synchronized_ = true;
  wl_surface_attach(surface_.get(), nullptr, 0, 0);
  wl_surface_commit(surface_.get());
}

}  // namespace forms::gtk
