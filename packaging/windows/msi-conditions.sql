-- What wixl cannot say in the installer's source: build-msi runs each line that is not a
-- comment through msibuild on the MSI that wixl made.
-- The start with Windows: on with AUTOSTART=1, or at an upgrade (and a removal) when the
-- installed version has its Run entry, which the AppSearch reads back into AUTOSTART.
UPDATE `Component` SET `Condition` = 'AUTOSTART AND AUTOSTART <> "0"' WHERE `Component` = 'Autostart'
-- The choice also reaches the part of the installation that runs with the system's rights.
UPDATE `Property` SET `Value` = 'AUTOSTART;WIX_DOWNGRADE_DETECTED;WIX_UPGRADE_DETECTED' WHERE `Property` = 'SecureCustomProperties'
-- The Start menu shortcut points at the installed program itself: wixl makes every shortcut an
-- advertised one (its target the feature), whatever Advertise says.
UPDATE `Shortcut` SET `Target` = '[#pinewink.exe]' WHERE `Shortcut` = 'StartMenuShortcut'
