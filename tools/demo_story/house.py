"""Settling in (phase TOWARDS_FIRST_MATCH): the team gathers in the living room. Every kind of
house task: the actors walk (world moves), Vido is free to join them (a free task that ends when he
reaches the living room, or after 30 s), a staged house meeting, then the quest completes and asks
for the first match."""
from .dsl import Line, Quest, Shown, Task, staged_talk

TALK = "Living Room Talk"


def quests():
    q = Quest("Quest Settling In", "TOWARDS_FIRST_MATCH", 8, ['STORY_PHASE == "TOWARDS_FIRST_MATCH"', "MATCH_NUMBER < 2"],
              affected="DERA")
    q.setup('{ACTOR_1 = "DERA"}{LOCATION_ACTOR_1_SETUP = "HOUSE_KITCHEN"}{ACTOR_2 = "VIRA"}'
            '{LOCATION_ACTOR_2_SETUP = "HOUSE_LIVING"}{VIDO_INTERACTABLE = true}{QUEST_META_DESCRIPTION_IMAGE = "TOWARDS_FIRST_MATCH"}',
            [Shown("QUEST_TITLE", "Settling in", "Sistemarsi", "S'installer"),
             Shown("QUEST_RESUME", "The first house meeting of the team.", "La prima riunione di casa della squadra.",
                   "La première réunion de maison de l'équipe.")])
    q.task(Task("WORLD_MOVES", '{ACTOR_1 = "DERA"}{LOCATION_ACTOR_1_TARGET = "HOUSE_LIVING"}',
                lines=[Line("DERA", "Living room, everyone! House meeting!", "Tutte in salotto! Riunione di casa!",
                            "Tout le monde au salon ! Réunion de maison !"),
                       Line("SHRINK", "The house smells of wax and coffee.", "La casa sa di cera e di caffè.",
                            "La maison sent la cire et le café."),
                       Line("HELP", "Choose a room to send Vido there.", "Scegli una stanza per mandarci Vido.",
                            "Choisis une pièce pour y envoyer Vido.")]))
    q.task(Task("WORLD_FREE", '{TASK_MESSAGE_PROGRESS = "LivingIcon_false"}',
                once='{STORY_SPECIAL_EVENT = "VIDO_BECOMES_ACTIVE"}',
                shown=[Shown("TASK_MESSAGE_WHAT", "Join Dera in the living room", "Raggiungi Dera in salotto",
                             "Rejoins Dera au salon")],
                lines=[Line("DERA", "Coach! Down here!", "Coach! Quaggiù!", "Coach ! Par ici !", pre="{BARK_TYPE = 1}")],
                until='LOCATION_VIDO_CURRENT == "HOUSE_LIVING" || TASK_ELAPSED > 30'))
    q.task(Task("THEATRE_DIALOGUE", '{QUEST_DIALOGUE = "%s"}{THEATRE_LOCATION = "HOUSE_LIVING"}' % TALK,
                shown=[Shown("THEATRE_TITLE", "A house meeting", "Una riunione di casa", "Une réunion de maison")]))
    q.task(Task("QUEST_COMPLETED", '{QUEST_MATCH_STATE = "DIRECT"}{QUEST_JUMP_POSTMATCH = false}',
                shown=[Shown("QUEST_COMPLETED", "The team has a home. Now it needs a win.",
                             "La squadra ha una casa. Ora le serve una vittoria.",
                             "L'équipe a une maison. Il lui faut une victoire.")]))
    return [q]


def talks():
    t = staged_talk(TALK, ["VIDO", "DERA"], "HOUSE_LIVING", "open")
    t.line("open", Line("DERA", "So, coach. Are we ready for the first bout?", "Allora, coach. Siamo pronte per il primo incontro?",
                        "Alors, coach. On est prêtes pour le premier match ?"), "answer")
    t.choice("answer", "VIDO", [
        Line("VIDO", "You are. I have watched you skate.", "Lo siete. Vi ho viste pattinare.", "Vous l'êtes. Je vous ai vues patiner.",
             pre="{VIDO_EPISODE_DELTA = 1}{ACTOR_2_SELFESTEEM_DELTA = 1}"),
        Line("VIDO", "We'll see. Don't get your hopes up.", "Vedremo. Non farti illusioni.", "On verra. Ne te fais pas d'illusions.",
             pre="{VIDO_EPISODE_DELTA = -1}{ACTOR_2_SELFESTEEM_DELTA = -1}"),
    ], ["warm", "cold"])
    t.line("warm", Line("DERA", ':) Then let\'s make them remember our name.{NEWS_CONTENT = "The house on the hill has a team."}',
                        ':) Allora facciamo in modo che si ricordino il nostro nome.{NEWS_CONTENT = "La casa sulla collina ha una squadra."}',
                        ':) Alors faisons en sorte qu\'on retienne notre nom.{NEWS_CONTENT = "La maison sur la colline a une équipe."}'),
           "close")
    t.line("cold", Line("DERA", ":( Right. Hopes down, wheels on.", ":( Giusto. Illusioni giù, ruote su.",
                        ":( D'accord. Les illusions au placard, les roues aux pieds."), "close")
    t.line("close", Line("SHRINK", "The meeting breaks up. Someone puts the kettle on.",
                         "La riunione si scioglie. Qualcuno mette su l'acqua.",
                         "La réunion se disperse. Quelqu'un met la bouilloire en route.", pre="{BARK_TYPE = 3}"))
    return [t]
