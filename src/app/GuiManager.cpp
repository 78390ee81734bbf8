/*
 * Makes the process-wide GUI holder on first use and binds each new GUI to its window.
 */
#include "app/GuiManager.hpp"

#include "gui/Gui.hpp"

GuiManager& GuiManager::getInstance()
{
    static GuiManager instance;
    return instance;
}

void GuiManager::createGui(sf::RenderWindow& target)
{
    window = &target;
    gui = std::make_shared<gui::Gui>();
    gui->setTarget(target);
}
