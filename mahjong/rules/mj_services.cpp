/*
 * Holds one pointer per match service, each starting at a static null object, so the getters can
 * always dereference. The setters store the pointer without taking ownership: an installed object
 * must outlive its use or be replaced first.
 */
#include "mahjong/rules/mj_services.h"

namespace {

ZDebugMonitorSink g_NullMonitor;
ZMJVariableStore g_NullVariables;
const ZMJMetaFlags g_DefaultMeta;

ZDebugMonitorSink* g_Monitor = &g_NullMonitor;
ZMJVariableStore* g_Variables = &g_NullVariables;
const ZMJMetaFlags* g_Meta = &g_DefaultMeta;

}  // namespace

ZDebugMonitorSink& DebugMonitor() { return *g_Monitor; }
void SetDebugMonitor(ZDebugMonitorSink* monitor) { g_Monitor = monitor ? monitor : &g_NullMonitor; }
ZMJVariableStore& MJVariables() { return *g_Variables; }
void SetMJVariables(ZMJVariableStore* variables) { g_Variables = variables ? variables : &g_NullVariables; }
const ZMJMetaFlags& MJMeta() { return *g_Meta; }
void SetMJMeta(const ZMJMetaFlags* meta) { g_Meta = meta ? meta : &g_DefaultMeta; }
