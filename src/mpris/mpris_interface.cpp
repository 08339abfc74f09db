/*
 * Builds the D-Bus introspection XML for two interfaces in one node. Methods and the signal are
 * fixed text, while properties are generated from the tables that also hold their getters, so each
 * name and type is written once. InterfaceXml opens an interface element, adds its fixed members,
 * then one element per table row. Nothing is escaped on the way, so table names and types must be
 * free of XML special characters.
 */
#include "mpris/mpris_interface.h"

#include "mpris/mpris_properties.h"

namespace mpris {
namespace {

// Shuffle and the track list are left out: a folder plays in its order, one entry after the
// other.
const char* const kRootMembers = R"(
    <method name="Raise"/>
    <method name="Quit"/>)";

const char* const kPlayerMembers = R"(
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek">
      <arg name="Offset" type="x" direction="in"/>
    </method>
    <method name="SetPosition">
      <arg name="TrackId" type="o" direction="in"/>
      <arg name="Position" type="x" direction="in"/>
    </method>
    <method name="OpenUri">
      <arg name="Uri" type="s" direction="in"/>
    </method>
    <signal name="Seeked">
      <arg name="Position" type="x"/>
    </signal>)";

// Without the annotation the D-Bus default holds: a change is signalled together with its new
// value. Only a property that departs from this needs the longer form.
std::string PropertyXml(const char* name, const char* type, bool writable, bool announced) {
  std::string xml = std::string("\n    <property name=\"") + name + "\" type=\"" + type +
                    "\" access=\"" + (writable ? "readwrite" : "read") + "\"";
  if (announced) return xml + "/>";
  return xml +
         ">\n      <annotation name=\"org.freedesktop.DBus.Property.EmitsChangedSignal\" "
         "value=\"false\"/>\n    </property>";
}

}  // namespace

std::string InterfaceXml() {
  std::string xml =
      std::string("<node>\n  <interface name=\"") + kRootInterface + "\">" + kRootMembers;
  for (const RootProperty& property : RootProperties())
    xml += PropertyXml(property.name, property.type, false, true);
  xml += std::string("\n  </interface>\n  <interface name=\"") + kPlayerInterface + "\">" +
         kPlayerMembers;
  // Position (kBySeeked) and CanControl (kNever) both compare unequal here, so both carry the
  // annotation.
  for (const PlayerProperty& property : PlayerProperties()) {
    xml += PropertyXml(property.name, property.type, property.writable,
                       property.announced == Announced::kByPropertiesChanged);
  }
  return xml + "\n  </interface>\n</node>\n";
}

}  // namespace mpris
